// How a document asks its owner to check, or to replace, a file that it
// refers to. Handlers may write a new path back into path.
#pragma once

#include "foundation/text/CqvString.h"

class CqvCheckFileHandler {
public:
    CqvCheckFileHandler() = default;
    virtual ~CqvCheckFileHandler();
    // Checks and, when possible, takes up the file at path.
    virtual bool CheckFile(CqvString& path) = 0;
    // Deals with a file at path that could not be found.
    virtual bool ResolveMissingFile(CqvString& path) = 0;
};
