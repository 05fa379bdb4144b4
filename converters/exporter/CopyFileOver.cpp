#include "converters/exporter/CopyFileOver.h"

#include "converters/exporter/CqvAtomicTextFile.h"
#include "converters/exporter/cvFiles.h"

#include <cstdio>
#include <memory>

bool CopyFileOver(const CqvString& source, const CqvString& target) {
    // Regular files only: a FIFO would block, /dev/zero never end.
    std::string why;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(cvFiles::OpenRegularFile(source.ToCharString(), why),
                                                       &std::fclose);
    if (!in)
        return false;
    CqvAtomicTextFile out(target.ToCharString());
    char buffer[1 << 16];
    for (;;) {
        const std::size_t count = std::fread(buffer, 1, sizeof buffer, in.get());
        out.Write(std::string_view(buffer, count));
        if (count < sizeof buffer)
            break;
    }
    // A read error (a folder given as source, a failing disk) is no copy.
    if (std::ferror(in.get()))
        return false;
    return out.IsGood() && out.Commit();
}
