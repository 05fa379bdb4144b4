// Maps file extensions to four-character type codes: the program tells the
// kind of a file by its type code rather than by its extension.
#pragma once

#include "foundation/text/CqvString.h"

#include <cstdint>
#include <map>

// A four-character code: 32 bits, the first character in the most
// significant byte, so the code reads as its letters in big-endian order.
constexpr std::uint32_t MakeFourCharCode(const char (&text)[5]) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3]));
}

inline constexpr std::uint32_t kUnknownFileType = MakeFourCharCode("????");
inline constexpr std::uint32_t kFolderFileType = MakeFourCharCode("???@");

class FileTypeTable {
public:
    // Holds the program's built-in extensions.
    FileTypeTable();
    ~FileTypeTable();

    // A non-empty extension without a leading point gets one; a code stored
    // under the extension before is replaced.
    void Add(CqvString extension, std::uint32_t code);
    // The code of the first entry, in the table's order, whose extension
    // equals this one ignoring the case of the 26 Latin letters; "????" when
    // none does. The extension must carry its point.
    std::uint32_t Lookup(const CqvString& extension) const;

private:
    std::map<CqvString, std::uint32_t> m_entries;
};

// The program-wide table, made on first use.
FileTypeTable& GetFileTypeTable();
