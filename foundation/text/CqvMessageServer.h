// The program-wide catalogue of user-visible texts, looked up by message id
// and filled from a catalogue file so that the interface can be translated.
#pragma once

#include "foundation/text/CqvString.h"

#include <cstdint>
#include <map>

class CqvMessageServer {
public:
    // The one catalogue, created empty on first use.
    static CqvMessageServer& GetInstance();

    // Clears the catalogue, then reads path with replacement on.
    bool LoadFile(CqvString path);
    // Reads the catalogue file at path; false (catalogue unchanged) when it
    // cannot be opened. With replace off, ids already held keep their text.
    bool ReadFile(const CqvString& path, bool replace);
    // Stores text under id, then drops leading blanks, tabs and line feeds.
    void SetMessage(std::int32_t id, const CqvString& text);
    // Empty when the id is unknown.
    CqvString GetMessage(std::int32_t id) const;
    // False, out unchanged, when the id is unknown.
    bool FindMessage(std::int32_t id, CqvString& out) const;
    void Clear();

    // The longest line of a catalogue file, in bytes before its line feed.
    static constexpr std::size_t kMaxLineBytes = 1022;

    CqvMessageServer(const CqvMessageServer&) = delete;
    CqvMessageServer& operator=(const CqvMessageServer&) = delete;
    virtual ~CqvMessageServer();

private:
    CqvMessageServer() = default;
    void ReadLine(const std::string& line, bool replace);

    std::map<std::int32_t, CqvString> m_messages;
};
