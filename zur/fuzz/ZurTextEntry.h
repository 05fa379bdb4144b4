// One run of the ZUR text readers over untrusted bytes, shared by the fuzz
// target and the test that replays its seeds.
#pragma once

#include <cstddef>
#include <cstdint>

enum class EZurTextOutcome {
    Refused,    // neither database reads: a clean failure
    Stable,     // a database read, was written, read back and written the same
    Unreadable, // what was written does not read back: a fault
    Unstable    // the two writes differ: a fault
};

// A leading byte 1 to 6 picks one record of the options text (camera of
// version 2 or 1, sequence, panorama, VR link, view object): the rest is read
// as that record, written, read back and written again. Otherwise: scans the
// bytes as tokens, through every reader operation and through the
// number scanner, then reads them as a point database and as a polygon
// database; each that reads is written, read into a new manager and written
// again.
EZurTextOutcome zurTextEntry(const std::uint8_t* data, std::size_t size);
