// Tag base of records whose values carry a state: 0 known (fixed), 1
// estimated (solved for), 2 not given.
#pragma once

class CqvKS {};
