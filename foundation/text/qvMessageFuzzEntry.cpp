/*
 * Writes arbitrary bytes to a scratch file and checks that the shared message server reads that
 * file the same way each time. The first load sets the reference: the texts of the ids found at
 * the line starts. Two further reads of the same file must reproduce those texts exactly.
 */
#include "foundation/text/qvMessageFuzzEntry.h"

#include "platform/files/pfFuzzScratch.h"
#include "foundation/text/CqvMessageServer.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The write and the later reads each ask for the path again, so the calls within a run must all
// get the same one.
const std::string& ScratchPath() {
    return pfFuzzScratchPath("/tmp/tfmsg-fuzz-XXXXXX");
}

// The leading number of every line: the ids the file may set.
std::vector<std::int32_t> LineIds(const std::string& text) {
    std::vector<std::int32_t> ids;
    std::size_t start = 0;
    while (start < text.size() && ids.size() < 4096) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // A line without a leading number adds id 0, "12 abc" adds 12, and duplicates are kept.
        ids.push_back(static_cast<std::int32_t>(std::strtol(line.c_str(), nullptr, 10)));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return ids;
}

std::vector<std::string> Texts(const std::vector<std::int32_t>& ids) {
    std::vector<std::string> texts;
    for (const std::int32_t id : ids)
        texts.push_back(CqvMessageServer::GetInstance().GetMessage(id).ToCharString());
    return texts;
}

} // namespace

EqvMessageFuzzOutcome qvMessageFuzzEntry(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::FILE* out = std::fopen(ScratchPath().c_str(), "wb");
    if (!out)
        return EqvMessageFuzzOutcome::Broken;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose writes out what is still buffered, so a full disk may show only here. It stands first
    // in the test so that the file is closed after a short write too.
    if (std::fclose(out) != 0 || !written)
        return EqvMessageFuzzOutcome::Broken;

    CqvMessageServer& server = CqvMessageServer::GetInstance();
    const std::vector<std::int32_t> ids = LineIds(bytes);
    if (!server.LoadFile(CqvString(ScratchPath().c_str())))
        return EqvMessageFuzzOutcome::Broken;
    const std::vector<std::string> first = Texts(ids);
    for (const bool replace : {true, false}) {
        if (!server.ReadFile(CqvString(ScratchPath().c_str()), replace) || Texts(ids) != first)
            return EqvMessageFuzzOutcome::Broken;
    }
    server.Clear();
    return EqvMessageFuzzOutcome::Read;
}
