// Path forms of file references. The internal form has "/" separators; an
// absolute path begins with "/": a POSIX absolute path is its own internal
// form, a drive path C:\data\ becomes /C:/data/, a network share
// //server/photos/ becomes /photos|server/ and a volume-label path
// //???/HOLIDAY/ becomes /HOLIDAY/. "%", "|" and "&" in names are escaped, so
// the form stays unambiguous.
//
// The system form is the POSIX form: internal paths go back to system form
// with "/" separators, a rooted internal path stays a rooted POSIX path, and
// a share path goes back to its //server/share/ form. A backslash in a system
// path is read as a separator. This system has a single root and no network
// drives or volume labels, so shares and labels never map to a local root.
#pragma once

#include "foundation/text/CqvString.h"

// Two separators, "???" and a separator: the head of a volume-label path.
inline constexpr char16_t kVolumeLabelPrefix[] = u"//\?\?\?/";

CqvString SystemToInternalPath(const CqvString& path, bool asFolder);
CqvString InternalToSystemPath(const CqvString& path);
// "%" as "%25", "|" as "%40", "&" as "%26", and back.
CqvString EscapeSpecName(const CqvString& text);
CqvString UnescapeSpecName(const CqvString& text);
// Begins with a separator, or with a letter and a colon.
bool IsAbsoluteSystemPath(const CqvString& path);
// Begins with "/".
bool IsRootedPath(const CqvString& path);
// Root (a drive with its separator, //server/share/, or the root "/"), folder
// (no leading separator, a trailing one), name and extension (with its point)
// of a system path, made joinable in system style.
void SplitVolumePath(const CqvString& path, CqvString& root, CqvString& folder, CqvString& name,
                     CqvString& extension);
// Makes parts ready for concatenation in style 1 (internal) or 0 (system):
// root and folder end with a separator, the folder loses one leading
// separator, the extension begins with a point.
void JoinSpecParts(int style, CqvString& root, CqvString& folder, CqvString& name, CqvString& extension);
CqvString GetRootAndFolder(const CqvString& path);
CqvString GetNameWithExtension(const CqvString& path);
// A share or volume-label path goes to the local root that carries that share
// or label; without one it stays as it is.
CqvString MapVolumePathToDrive(const CqvString& path);
// The share or the volume label in place of the local root of a path; the
// path as it is when the system has none.
CqvString ToUncPath(const CqvString& path);
CqvString ToVolumeLabelPath(const CqvString& path);
// Replaces the first (or every) occurrence of find, ignoring the case of the
// 26 Latin letters. An empty find changes nothing.
CqvString ReplaceNoCase(const CqvString& text, const CqvString& find, const CqvString& replacement, bool all);

// Relative paths of file references: the relative-path algorithms of
// PathUtils.h over the forms of this file.
CqvString MakeRelativeSpecFolder(const CqvString& folder, const CqvString& base);
CqvString MakeRelativeSpecFile(const CqvString& file, const CqvString& base);
CqvString ResolveRelativeSpecFolder(const CqvString& path, const CqvString& base);
CqvString ResolveRelativeSpecFile(const CqvString& path, const CqvString& base);
