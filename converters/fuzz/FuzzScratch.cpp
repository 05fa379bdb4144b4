#include "converters/fuzz/FuzzScratch.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

const std::string& fuzzScratchFolder() {
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tfconvfuzz-XXXXXX";
        return ::mkdtemp(pattern.data()) ? pattern + "/" : std::string();
    }();
    return folder;
}

bool fuzzWriteScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    if (fuzzScratchFolder().empty())
        return false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen((fuzzScratchFolder() + name).c_str(), "wb"),
                                                         &std::fclose);
    return file && (size == 0 || std::fwrite(data, 1, size, file.get()) == size);
}
