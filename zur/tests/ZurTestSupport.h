// What the ZUR tests share: a feedback that records what the library reports,
// and readers and writers over text in memory.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "zur/base/CPlxFeedback.h"
#include "zur/manager/CPlxMgr.h"
#include "zur/streams/CPlxTextWriter.h"
#include "zur/streams/CPlxTokenReader.h"
#include "zur/fuzz/ZurMemoryStream.h"

namespace zurtest {

class CRecordingFeedback final : public AvZur::CPlxFeedback {
public:
    bool warning(AvZur::CPlxMgr*, const char* text) override
    {
        warnings.emplace_back(text);
        return true;
    }
    bool progress(AvZur::CPlxMgr*, int current, int total) override
    {
        reports.push_back({current, total});
        return cancelAt < 0 || static_cast<int>(reports.size()) < cancelAt;
    }

    std::vector<std::string> warnings;
    std::vector<std::pair<int, int>> reports;
    int cancelAt = -1; // the report (1-based) that answers false; -1 never
};

// A token reader over text, with the stream it reads.
struct TextInput {
    explicit TextInput(const std::string& text, AvZur::CPlxMgr* manager = nullptr)
        : stream(text), reader(manager, &stream)
    {
    }
    // The bytes not yet read.
    std::string rest()
    {
        return stream.bytes().substr(static_cast<std::size_t>(stream.getPosition()));
    }

    AvZur::CZurMemoryStream stream;
    AvZur::CPlxTokenReader reader;
};

struct TextOutput {
    explicit TextOutput(AvZur::CPlxMgr* manager = nullptr) : writer(manager, &stream) {}
    const std::string& text() const { return stream.bytes(); }

    AvZur::CZurMemoryStream stream;
    AvZur::CPlxTextWriter writer;
};

inline std::string DataPath(const std::string& name) { return std::string(TF_TEST_DATA_DIR) + "/" + name; }

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace zurtest
