#include "platform/files/pfFileStamp.h"

#include <sys/stat.h>

bool pfReadFileStamp(const char* path, CpfFileStamp& stamp) {
    struct stat info {};
    if (path == nullptr || ::stat(path, &info) != 0)
        return false;
    stamp.size = static_cast<std::int64_t>(info.st_size);
    stamp.modifiedSeconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return true;
}
