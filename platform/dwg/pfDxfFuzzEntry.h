// One run of the DXF and SAT readers over bytes, shared by the fuzz target and
// the tests that replay its seeds.
#pragma once

#include <cstddef>
#include <cstdint>

enum class EpfDxfFuzzOutcome {
    Refused, // the reader raised its error
    Read,    // read, and everything it promises holds
    Broken,  // read, but a value or index it promises to check is wrong
};

// The bytes as a DXF drawing (every ACIS solid in it through the SAT reader),
// and the bytes as SAT text on their own.
EpfDxfFuzzOutcome pfDxfFuzzEntry(const std::uint8_t* data, std::size_t size);
