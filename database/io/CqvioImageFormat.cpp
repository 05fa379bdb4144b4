/*
 * Converts between image format codes and the words of the "format" attribute, using one table
 * indexed by code.
 */
#include "database/io/CqvioImageFormat.h"

#include "qvml/xml/CxmlFormatter.h"

#include <array>

namespace {

// The order fixes the codes: "tga" at index 4 is code 4, so inserting a word in the middle would
// renumber those after it.
const std::array<const char*, 7> kFormats = {"", "jpg", "png", "pnm", "tga", "tif", "pic"};

} // namespace

void CqvioImageFormat::WriteAttributes(CxmlFormatter& formatter) const {
    formatter.WriteAttribute("format", FormatName(m_format));
}

std::string CqvioImageFormat::FormatName(int format) {
    return format >= 1 && format < static_cast<int>(kFormats.size())
               ? kFormats[static_cast<std::size_t>(format)]
               : "";
}

int CqvioImageFormat::ParseFormat(const std::string& word) {
    for (std::size_t i = 1; i < kFormats.size(); ++i)
        if (word == kFormats[i])
            return static_cast<int>(i);
    return 0;
}
