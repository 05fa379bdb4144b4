// What the benchmark process holds, read from the kernel's status file, so
// that a run can report the peak of one step beside its peer's.
#pragma once

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

// Starts the peak (VmHWM) again from what the process holds now.
inline void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A field of /proc/self/status such as "VmRSS:", in kilobytes; missing when
// the field is not there.
inline long StatusKilobytes(const char* field, long missing = 0) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return missing;
}

// The peak since the last reset in bytes; -1 when the kernel does not say.
inline double PeakMemory() {
    const long kilobytes = StatusKilobytes("VmHWM:", -1);
    return kilobytes < 0 ? -1.0 : double(kilobytes) * 1024.0;
}
