// File checks of the converter programs: inputs are regular files only (a
// device or a FIFO would never end or never start), and no output is written
// over a file the run reads.
#pragma once

#include <cstdio>
#include <string>
#include <sys/types.h>

class CqvImage;
class CqvString;

namespace cvFiles {

// Opens a regular file for reading without waiting on a FIFO; null with the
// reason in why when the path names nothing, something else, or cannot be read.
std::FILE* OpenRegularFile(const std::string& path, std::string& why);
// True when the path names a regular file; otherwise false with the reason.
bool IsRegularFile(const std::string& path, std::string& why);

// The identity of an existing file (device and inode).
struct SFileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool valid = false;
};
SFileId IdOf(const std::string& path);
SFileId IdOf(std::FILE* file);
// True when both name the same existing file.
bool SameFile(const SFileId& a, const SFileId& b);

// The inputs of this run (the converted file, material libraries): outputs
// are never written over them.
void ProtectInput(const SFileId& id);
// True when the path names one of the protected inputs.
bool IsProtectedInput(const std::string& path);

// Loads an image that a document names; null when the path is no regular
// file (a FIFO would block the loader, a device never end) or cannot be read.
CqvImage* LoadImageFile(const CqvString& path);

// A path for messages: control characters shown as \xNN, so that a message
// stays one line whatever the name holds.
std::string Shown(const std::string& path);

} // namespace cvFiles
