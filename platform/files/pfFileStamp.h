// What tells one version of a file from the next: its size and its
// modification time to the nanosecond (two saves within a second differ).
#pragma once

#include <cstdint>

struct CpfFileStamp {
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const CpfFileStamp&) const = default;
};

// False when the file's status cannot be read.
bool pfReadFileStamp(const char* path, CpfFileStamp& stamp);
