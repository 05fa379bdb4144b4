// Files that the program reads or replaces are regular files only: opening a
// FIFO waits for a writer that may never come, a device may never end, and a
// rename over a device node, a FIFO or a symbolic link would turn it into a
// regular file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace pf {

// What a file of this st_mode is, for messages: "a folder", "a FIFO", ...
std::string KindOfFile(unsigned mode);

// Opens a regular file for reading without waiting on a FIFO; null with the
// reason in why when the path names nothing, something else, or cannot be read.
std::FILE* OpenRegularFile(const std::string& path, std::string& why);

// Reads a whole regular file; false with the reason otherwise.
bool ReadRegularFile(const std::string& path, std::string& text, std::string& why);

// The file that a write of path replaces: path itself, or the end of its
// chain of symbolic links (a link's target is replaced, as editors do). True
// when that file does not exist yet or is a regular file; false with the
// reason when it is anything else or the chain cannot be followed.
bool ReplaceTarget(const std::string& path, std::string& target, std::string& why);

// Why a file could not be written at path, found out after the write failed.
enum class WriteFailure {
    kReadOnlyFile,      // the file exists and may not be written
    kMissingFolder,     // its folder does not exist (any more)
    kFolderNotWritable, // no new file may be made in its folder
    kDiskFull,          // no space (or no quota) left where it lies
    kOther,             // none of these
};
WriteFailure DiagnoseWriteFailure(const std::string& path);

} // namespace pf
