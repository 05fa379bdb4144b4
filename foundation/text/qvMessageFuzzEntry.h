// One run of the message catalogue reader over bytes, shared by the fuzz
// target and the test that replays its seeds.
#pragma once

#include <cstddef>
#include <cstdint>

enum class EqvMessageFuzzOutcome {
    Read,   // read, and reading it again gives the same texts
    Broken, // the file could not be read back, or a second read changed a text
};

// The bytes as a catalogue file, read with replacement, again on top with
// and without replacement; the texts of every id a line starts with must stay.
EqvMessageFuzzOutcome qvMessageFuzzEntry(const std::uint8_t* data, std::size_t size);
