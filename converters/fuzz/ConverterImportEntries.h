// Runs of the DXF and MTL importers over bytes, shared by the fuzz targets and
// the tests that replay their seeds.
#pragma once

#include "converters/fuzz/ObjImportEntry.h"

#include <cstddef>
#include <cstdint>

// Dwg2Qvml's importer (CDwgImporter) over the bytes as a DXF file.
EqvObjImportOutcome dwgImportEntry(const std::uint8_t* data, std::size_t size);
// The MTL library reader over the bytes, into an empty project: it keeps a name
// for no more materials than it made.
EqvObjImportOutcome mtlReadEntry(const std::uint8_t* data, std::size_t size);
