// Opens documents and starts programs. A document opens with the desktop's
// opener ("xdg-open"); a program starts with the target as its one argument.
// Neither passes through a shell, so no character of the target is special.
#pragma once

#include "foundation/text/CqvString.h"

#include <vector>

class CbnLauncher {
public:
    // An empty program opens the target as a document; otherwise the program
    // (looked up on PATH) starts with the target as its argument (none when
    // the target is empty). True when the program started.
    static bool Open(const CqvString& target, const CqvString& program);
    // True when the opener started.
    static bool OpenDocument(const CqvString& path);
    // The program (looked up on PATH unless it holds a slash) starts with
    // each entry as one argument, none of them split or interpreted; true
    // when it started.
    static bool OpenWith(const CqvString& program, const std::vector<CqvString>& arguments);
};
