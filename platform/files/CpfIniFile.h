// Sections of named values in a text file, as the profile-file calls of the
// window system read and write them: "[section]" lines and "key=value" lines,
// names compared without regard to ASCII case, blanks around names and values
// dropped, ';' and '#' lines are comments. It reads skin files and is the
// settings store (the registry profile); writing goes to a temporary file that
// replaces the old one only when complete.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CpfIniFile {
public:
    // The longest string the profile calls answer.
    static constexpr std::size_t kMaxString = 255;
    // The largest file read: far more than any settings or skin file holds,
    // and few enough bytes that the many reads of a start stay quick.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

    CpfIniFile() = default;

    // Replaces the contents with the file's. A missing file reads as empty and
    // answers false with the reason in error; so does an unreadable one, and
    // anything but a regular file (a FIFO or a device is never opened or read),
    // and one larger than kMaxFileBytes, which Write then leaves as it is.
    bool Read(const std::string& path, std::string* error = nullptr);
    // True after a Read that refused its file for its size.
    bool WasRefusedForSize() const { return m_refusedLarge; }
    // Replaces the contents with the text's; CR LF and LF lines alike.
    void Parse(std::string_view text);

    bool HasKey(std::string_view section, std::string_view key) const;
    // The value cut to maxChars bytes (never inside a UTF-8 sequence); the
    // default when the key is missing. Surrounding double or single quotes go.
    std::string GetString(std::string_view section, std::string_view key, std::string_view def,
                          std::size_t maxChars = kMaxString) const;
    // A decimal integer with optional sign from the start of the value (0 when
    // it has no digits, clamped to the int range); the default when missing.
    int GetInt(std::string_view section, std::string_view key, int def) const;

    // False, changing nothing, for names or values that one line cannot hold
    // (line breaks, a section name with ']', a key with '=' or empty).
    bool SetString(std::string_view section, std::string_view key, std::string_view value);
    bool SetInt(std::string_view section, std::string_view key, int value);
    bool RemoveKey(std::string_view section, std::string_view key);
    bool RemoveSection(std::string_view section);
    std::vector<std::string> GetSections() const;
    std::vector<std::string> GetKeys(std::string_view section) const;

    // LF line ends; every section once, every key once within it.
    std::string ToText() const;
    // Temporary file in the same folder, renamed over path after a checked
    // write; on failure the old file stays and error says why. A symbolic
    // link is followed and its target replaced; anything at path that is not
    // a regular file is refused, and so is every write after a Read that
    // refused its file for its size (until the next Read or Parse).
    bool Write(const std::string& path, std::string* error = nullptr) const;

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    const Section* FindSection(std::string_view name) const;
    Section* FindSection(std::string_view name);
    static const Entry* FindEntry(const Section& section, std::string_view key);

    std::vector<Section> m_sections;
    bool m_refusedLarge = false;
};
