#include "foundation/files/CqvCheckFileHandler.h"

CqvCheckFileHandler::~CqvCheckFileHandler() = default;

// Reached only by an explicit call from a derived handler.
bool CqvCheckFileHandler::CheckFile(CqvString&) {
    return false;
}

bool CqvCheckFileHandler::ResolveMissingFile(CqvString&) {
    return false;
}
