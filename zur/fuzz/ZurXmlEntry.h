// One run of the container reader over untrusted bytes, shared by the fuzz
// target and the test that replays its seeds: the bytes are built into a
// document with the block reader, written, built into a new manager and
// written again.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zur/fuzz/ZurTextEntry.h"

EZurTextOutcome zurXmlEntry(const std::uint8_t* data, std::size_t size);
