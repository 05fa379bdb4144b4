// libFuzzer target: the message file as the program takes it at start: read,
// checked against the built-in table (a file that lacks any message gives way
// to the built-in texts as a whole), and its texts filled in with values.
// After the check the catalogue holds every message; a file that failed
// leaves exactly the built-in texts; filling a text puts in each value at
// most once and adds nothing else. Anything else aborts.
#include "app/messages/tfMessageFile.h"
#include "app/messages/tfMessageTable.h"
#include "foundation/text/CqvMessageServer.h"
#include "kernel/data/qvMessageText.h"
#include "platform/files/pfFuzzScratch.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<CqvString> Texts() {
    std::vector<CqvString> texts;
    for (const CtfBuiltinMessage& message : GetBuiltinMessages())
        texts.push_back(CqvMessageServer::GetInstance().GetMessage(message.id));
    return texts;
}

// The built-in texts as the catalogue holds them.
const std::vector<CqvString>& BuiltIn() {
    static const std::vector<CqvString> texts = [] {
        CqvMessageServer::GetInstance().Clear();
        LoadDefaultMessages();
        return Texts();
    }();
    return texts;
}

// The leading number of each line: the ids the file may set.
std::vector<std::int32_t> LineIds(const std::string& text) {
    std::vector<std::int32_t> ids;
    for (std::size_t start = 0; start < text.size() && ids.size() < 512;) {
        ids.push_back(static_cast<std::int32_t>(std::strtol(text.c_str() + start, nullptr, 10)));
        const std::size_t end = text.find('\n', start);
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return ids;
}

// Filling in may only put the values in, each once; nothing grows otherwise.
void CheckFilling(const CqvString& text) {
    const CqvString value("<value>");
    const int room = text.GetLength() + value.GetLength() + 2 * 32;
    if (qvFormatMessage(text, {}).GetLength() > text.GetLength() ||
        qvFormatMessage(text, {value, std::int64_t{-1234567}, 2.5e-300}).GetLength() > room)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<CqvString>& builtIn = BuiltIn();
    const std::string& path = pfFuzzScratchPath("/tmp/tfmsgcheck-fuzz-XXXXXX");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr || std::fwrite(data, 1, size, out) != size || std::fclose(out) != 0)
        std::abort();
    CqvMessageServer& server = CqvMessageServer::GetInstance();
    if (!server.LoadFile(CqvString(path.c_str())))
        std::abort();
    const bool complete = ValidateMessageFile();
    const std::vector<CqvString> read = Texts();
    if (CheckMessageFile() != complete || !ValidateMessageFile())
        std::abort();
    if (Texts() != (complete ? read : builtIn))
        std::abort(); // a file that passed keeps its texts, any other none
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const std::int32_t id : LineIds(bytes))
        CheckFilling(server.GetMessage(id));
    CheckFilling(CqvString(bytes));
    return 0;
}
