// Copies a file over another: the copy is written beside the target under a
// temporary name and renamed over it only when every byte was written, so a
// failed copy leaves an existing target as it was.
#pragma once

#include "foundation/text/CqvString.h"

// True when the target now holds the source's bytes.
bool CopyFileOver(const CqvString& source, const CqvString& target);
