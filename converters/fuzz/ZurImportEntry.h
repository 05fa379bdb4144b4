// One run of Zur2Qvml's converter (CPlxSceneConverter) over bytes, shared by
// the fuzz target and the tests that replay its seeds. Bytes that begin with
// "<" are a scene container; otherwise they are an options file up to the
// first NUL byte and, after it, the database "house.db" beside it.
#pragma once

#include "converters/fuzz/ObjImportEntry.h"

#include <cstddef>
#include <cstdint>

EqvObjImportOutcome zurImportEntry(const std::uint8_t* data, std::size_t size);
