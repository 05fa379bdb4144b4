#include "converters/exporter/cvFiles.h"

#include "foundation/text/CqvString.h"
#include "image/files/CqvImageLoader.h"
#include "qvml/xml/CxrsFileSource.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace cvFiles {

namespace {

std::vector<SFileId>& Protected() {
    static std::vector<SFileId> ids;
    return ids;
}

} // namespace

std::FILE* OpenRegularFile(const std::string& path, std::string& why) {
    return CxrsFileSource::OpenRegular(path, why);
}

bool IsRegularFile(const std::string& path, std::string& why) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = CxrsFileSource::KindOfFile(st.st_mode);
        return false;
    }
    return true;
}

SFileId IdOf(const std::string& path) {
    SFileId id;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
        id = {st.st_dev, st.st_ino, true};
    return id;
}

SFileId IdOf(std::FILE* file) {
    SFileId id;
    struct stat st;
    if (file && ::fstat(::fileno(file), &st) == 0)
        id = {st.st_dev, st.st_ino, true};
    return id;
}

bool SameFile(const SFileId& a, const SFileId& b) {
    return a.valid && b.valid && a.device == b.device && a.inode == b.inode;
}

void ProtectInput(const SFileId& id) {
    if (id.valid)
        Protected().push_back(id);
}

bool IsProtectedInput(const std::string& path) {
    const SFileId id = IdOf(path);
    for (const SFileId& input : Protected())
        if (SameFile(id, input))
            return true;
    return false;
}

CqvImage* LoadImageFile(const CqvString& path) {
    std::string why;
    if (!IsRegularFile(std::string(path.ToCharString()), why))
        return nullptr;
    return CqvImageLoader().Load(path);
}

std::string Shown(const std::string& path) {
    std::string out;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            static const char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace cvFiles
