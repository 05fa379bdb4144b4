// Tag base of the coordinate-system participants.
#pragma once

class CqvCoordType {};
