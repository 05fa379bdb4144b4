/*
 * Turns catalogue lines into a map from message id to text and answers lookups from it. ReadFile
 * gathers bytes into lines and passes those within the limit to ReadLine, which decodes a line,
 * splits off its number and stores the rest. LoadFile empties the map first, while ReadFile alone
 * adds to what is held.
 */
#include "foundation/text/CqvMessageServer.h"

#include <cstdio>
#include <memory>

namespace {

const CqvString kBlanks(u" \t\n");

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

CqvMessageServer& CqvMessageServer::GetInstance() {
    static CqvMessageServer instance;
    return instance;
}

CqvMessageServer::~CqvMessageServer() = default;

bool CqvMessageServer::LoadFile(CqvString path) {
    Clear();
    return ReadFile(path, true);
}

bool CqvMessageServer::ReadFile(const CqvString& path, bool replace) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.ToCharString(), "rb"));
    if (!file)
        return false;
    // Lines longer than the format allows are skipped whole, so that no part
    // of one is ever read as an entry of its own.
    std::string line;
    bool overlong = false;
    const auto endLine = [&] {
        if (!line.empty() && line.back() == '\r')
            line.pop_back(); // CR LF line ends read like LF ones
        if (!overlong && line.size() <= kMaxLineBytes)
            ReadLine(line, replace);
        line.clear();
        overlong = false;
    };
    int c;
    while ((c = std::getc(file.get())) != EOF) {
        if (c == '\n') {
            // The buffer takes one byte over the limit, so 1022 bytes plus a carriage return still
            // pass once endLine drops it, while 1023 bytes of text fail its size check.
            endLine();
        } else if (line.size() <= kMaxLineBytes) {
            line.push_back(static_cast<char>(c));
        } else {
            overlong = true;
        }
    }
    if (!line.empty() || overlong)
        endLine();
    return true;
}

void CqvMessageServer::ReadLine(const std::string& bytes, bool replace) {
    CqvString line(bytes);
    line.TrimLeft(kBlanks);
    line.TrimRight(kBlanks);
    if (line.GetLength() < 2 || line.Left(2) == "//")
        return;
    // The separator is the first blank or tab, whichever comes first.
    const int separator = line.FindOneOf(u" \t");
    if (separator < 0)
        return;
    const std::int32_t id = line.Left(separator).ToLong();
    // Text that is no number reads as 0, so 0 cannot serve as an id. With replace off the first
    // text wins, even between two lines of one file.
    if (id == 0 || (!replace && m_messages.count(id) != 0))
        return;
    CqvString rest = line.Mid(separator + 1);
    rest.TrimLeft(kBlanks);
    CqvString text;
    const int length = rest.GetLength();
    for (int i = 0; i < length; ++i) {
        // The two characters \n become one line feed; a backslash before anything else stays.
        if (rest.GetAt(i) == u'\\' && i + 1 < length && rest.GetAt(i + 1) == u'n') {
            text += u'\n';
            ++i;
        } else {
            text += static_cast<char16_t>(rest.GetAt(i));
        }
    }
    m_messages[id] = text;
}

void CqvMessageServer::SetMessage(std::int32_t id, const CqvString& text) {
    // Blank text still creates an entry, so FindMessage succeeds with an empty text.
    CqvString& stored = m_messages[id];
    stored = text;
    stored.TrimLeft(kBlanks);
}

CqvString CqvMessageServer::GetMessage(std::int32_t id) const {
    const auto it = m_messages.find(id);
    return it == m_messages.end() ? CqvString() : it->second;
}

bool CqvMessageServer::FindMessage(std::int32_t id, CqvString& out) const {
    const auto it = m_messages.find(id);
    if (it == m_messages.end())
        return false;
    out = it->second;
    return true;
}

void CqvMessageServer::Clear() {
    m_messages.clear();
}
