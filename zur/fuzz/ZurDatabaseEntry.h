// One run of the ZUR database readers over untrusted bytes, shared by the
// fuzz target and the test that replays its seeds. The first byte picks the
// block: 0 materials, 1 lights, 2 points, 3 polygons (both through the number
// scanner), 4 a whole database file; with 8 added the database version is 3.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zur/fuzz/ZurTextEntry.h"

EZurTextOutcome zurDatabaseEntry(const std::uint8_t* data, std::size_t size);
