// Saving a document to a file without putting the old file at risk.
#pragma once

#include <string>

class CxmlDocument;

// Writes the document to a temporary file in the target's folder and renames it
// over the target only after a complete, checked write. On failure the old file
// is left as it was and false is answered. A document holding a number that is
// not finite is not written.
bool xmlSaveDocument(const std::string& path, const CxmlDocument& document, bool indent);

// A temporary file of a save, made from a pattern ending in "XXXXXX" (the
// pattern becomes its path). The file is locked for as long as the answered
// descriptor stays open, so that another program clearing the folder knows it
// is in use; a killed program's lock goes with it. -1 when none could be made.
int xmlCreateOwnedTemporary(std::string& pattern);

// Locks the file now at path as xmlCreateOwnedTemporary locks its own: for
// a temporary that a save has since replaced by a new file of that name. -1
// when the file is gone or another program holds it.
int xmlLockOwnedTemporary(const std::string& path);

// Removes what a killed save left in the folder: regular files of this user
// named prefix and six letters or digits (as xmlCreateOwnedTemporary makes
// them) that no running program holds locked, whatever their age.
void xmlRemoveUnownedTemporaries(const std::string& folder, const char* prefix);
