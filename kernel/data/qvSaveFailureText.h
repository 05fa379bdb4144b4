// The message shown when a project could not be saved: it names the cause
// that the file system gives for the file's place (a read-only file, a
// missing folder, a folder that may not be written, a full disk).
#pragma once

#include "foundation/text/CqvString.h"

CqvString qvSaveFailureText(const CqvString& path);

// The same for a file that the save writes beside the project (a texture
// image), shown as shownName; error is the system's error number of the
// failed write, 0 when unknown.
CqvString qvSaveFailureText(const CqvString& path, const CqvString& shownName, int error);
