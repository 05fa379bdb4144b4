// Tag base of camera records with a per-shot flag: 1 every shot gets a
// parameter of its own, 0 all shots share one.
#pragma once

class CqvCI {};
