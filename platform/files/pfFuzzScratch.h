// The scratch file through which a fuzz entry hands its bytes to a reader that
// takes a path: one per process, made from the pattern, removed at exit.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// pattern: a mkstemp pattern such as "/tmp/tfavi-fuzz-XXXXXX"; the first
// call's pattern names the file for the whole process.
inline const std::string& pfFuzzScratchPath(const char* pattern) {
    // Never destroyed: a string's destructor, registered once it is made,
    // would run before the exit handler registered while making it.
    static const std::string* path = [pattern] {
        auto* name = new std::string(pattern);
        const int fd = ::mkstemp(name->data());
        if (fd >= 0)
            ::close(fd);
        std::atexit([] { std::remove(pfFuzzScratchPath(nullptr).c_str()); });
        return name;
    }();
    return *path;
}
