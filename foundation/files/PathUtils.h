// Free functions on file paths held in CqvString: splitting, the program's,
// temporary and application-data folders, the internal folder form, and the
// relative paths that documents store for the files they refer to.
//
// The system form is the POSIX form ("/" separates folders, an absolute path
// begins with "/"). A backslash is read as a separator too, because stored
// documents may hold paths made on another platform, and a leading letter and
// colon still splits off as a drive, so such paths keep their shape as text.
// Path comparisons are exact: file names here are case-sensitive.
#pragma once

#include "foundation/text/CqvString.h"

// The separator appended where a path needs one.
inline constexpr char16_t kSystemSeparator[] = u"/";

// True for "/" and for "\\".
bool IsPathSeparator(unsigned short ch);

// Drive (a letter and a colon), folder (up to and including the last
// separator), base name, and extension (from the last point of the name on).
bool SplitPath(const CqvString& path, CqvString& drive, CqvString& folder, CqvString& base,
               CqvString& extension);
CqvString GetFileName(const CqvString& path);     // base name and extension
CqvString GetFileBaseName(const CqvString& path); // base name alone
// Drive followed by folder; the folder keeps the separator the path used.
CqvString GetFolderPath(const CqvString& path);
CqvString GetFolderPathOrEmpty(const CqvString& path);
// The folder part begins with a separator ("C:name" is not absolute).
bool IsAbsolutePath(const CqvString& path);
CqvString AbsolutePathOrEmpty(const CqvString& path);
// Absolute form against the current folder, with "." and ".." steps worked
// out as text. False (and out empty) when the current folder is unknown.
bool GetFullPath(const CqvString& path, CqvString& out);

// Folder of the running program, with its trailing separator.
CqvString GetProgramFolder();
// The temporary folder, with its trailing separator.
CqvString GetTempFolder();
// Creates an empty file of a new name beginning with "qv" in folder (the
// temporary folder when empty) and gives its path; empty on failure.
CqvString MakeTempFileName(CqvString folder);
// The per-user application-data folder (no trailing separator), or the
// program folder (with one) when there is none.
CqvString GetAppDataFolder();

// Internal folder form: "/" separators, a leading "/" unless noLeadingSlash,
// a trailing "/". Empty stays empty.
CqvString ToInternalFolderPath(const CqvString& path, bool noLeadingSlash);
// Internal form to system form: every backslash becomes "/"; an absolute path
// keeps its leading "/". Empty stays empty.
CqvString ToSystemPath(const CqvString& path);
// Replaces every character equal to from, ignoring the case of the 26 Latin letters.
CqvString ReplaceChar(const CqvString& text, char16_t from, char16_t to);
// CqvString::Find on copies lowered in the 26 Latin letters.
int FindNoCase(const CqvString& text, const CqvString& sub, int start = 0);

// The path of file relative to the folder of base, with "/" separators; see
// MakeRelativeFolderPath. ResolveRelativeFilePath undoes it.
CqvString MakeRelativeFilePath(const CqvString& file, const CqvString& base);
// "../" steps and the remaining folders from base to folder; an absolute
// internal folder when the two share nothing but the root.
CqvString MakeRelativeFolderPath(const CqvString& folder, const CqvString& base);
// path read against the folder of base (a file or a folder), in system form.
CqvString ResolveRelativeFilePath(const CqvString& path, const CqvString& base);
// path read against the folder base: every ".." component climbs one folder.
CqvString ResolveRelativePath(const CqvString& path, const CqvString& base);
// target seen from the folder of source, in system form; exact comparisons.
CqvString MakeRelativePath(const CqvString& source, const CqvString& target);

// The two algorithms that file references share with the functions above,
// over paths already in internal form.
namespace pathdetail {

// F and B are internal folders ending with "/".
CqvString RelativeInternalFolder(const CqvString& F, const CqvString& B);
// Applies path to base: components are appended, and each ".." component
// takes back the component before it or, at the start, climbs base one folder.
CqvString ApplyRelativePath(const CqvString& path, const CqvString& base,
                            bool (*isAbsolute)(const CqvString&), CqvString (*toSystem)(const CqvString&));

} // namespace pathdetail
