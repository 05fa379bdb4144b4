// One run of the manager's file entries over untrusted bytes, shared by the
// fuzz target and the test that replays its seeds. The bytes up to the first
// zero byte are the file; the rest is the file beside it that an options
// file names as its database. The format check must leave the stream where
// it was; a read that succeeds is written, and from then on each written
// file read by a new manager must write the same bytes again.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zur/fuzz/ZurTextEntry.h"

EZurTextOutcome zurReadEntry(const std::uint8_t* data, std::size_t size);
