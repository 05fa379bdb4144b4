// Text between the toolkit's strings and Qt's.
#pragma once

#include "foundation/text/CqvString.h"

#include <QString>

inline QString tkToQString(const CqvString& text) {
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.GetData()), text.GetLength());
}

inline CqvString tkFromQString(const QString& text) {
    return CqvString(std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                                    static_cast<std::size_t>(text.size())));
}
