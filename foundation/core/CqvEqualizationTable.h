// The colour-equalisation table of a shot: per pair of shots, the lookup
// table and its parameters, owned by the map.
#pragma once

#include "foundation/core/IndexPermutationMap.h"

using CqvEqualizationTable = IndexPermutationMap;
