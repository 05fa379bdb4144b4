// One file kind that the library reads and writes, as shown in file dialogs.
#pragma once

namespace AvZur {

struct CPlxFileType {
    const char* extension;
    char fileType[4]; // in text order
    char creator[4];  // in text order
    int value;
    const char* label;
};

} // namespace AvZur
