/*
 * Converts paths between the system form and the internal form, and splits, joins and relates
 * them. In the internal form separators are "/", the characters "%", "|" and "&" in names are
 * escaped, and a share is written "/share|server/...", so an unescaped bar marks a share. Relative
 * paths are made from system paths into the internal form and resolved in the opposite direction.
 * MapVolumePathToDrive finds a drive by comparing the path with what ToUncPath or
 * ToVolumeLabelPath gives for each one.
 */
#include "foundation/files/FileSpecPaths.h"

#include "foundation/files/PathUtils.h"
#include "platform/files/pfFiles.h"

#include <string>

namespace {

bool IsAsciiLetter(unsigned short ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

bool BeginsWithTwoSeparators(const CqvString& path) {
    return path.GetLength() >= 2 && IsPathSeparator(path.GetAt(0)) && IsPathSeparator(path.GetAt(1));
}

bool EndsWithSeparator(const CqvString& text) {
    return !text.IsEmpty() && IsPathSeparator(text.GetAt(text.GetLength() - 1));
}

int FindSeparator(const CqvString& text, int start) {
    for (int i = start; i < text.GetLength(); ++i)
        if (IsPathSeparator(text.GetAt(i)))
            return i;
    return -1;
}

// The two components after the two leading separators of a share or
// volume-label path, and the length of the head that holds them (up to the
// end of second).
void ParseVolumeHead(const CqvString& path, CqvString& first, CqvString& second, int& headLength) {
    // Starts at 2 to skip the leading separators, which callers must have checked. For
    // "//server/share/dir" the separators are found at 8 and 14, so the head is "//server/share"
    // and what follows it begins with a separator.
    const int afterFirst = FindSeparator(path, 2);
    if (afterFirst < 0) {
        first = path.Mid(2);
        second.Empty();
        headLength = -1; // first is not followed by a separator: no head to replace
        return;
    }
    first = path.Mid(2, afterFirst - 2);
    int afterSecond = FindSeparator(path, afterFirst + 1);
    if (afterSecond < 0)
        afterSecond = path.GetLength();
    second = path.Mid(afterFirst + 1, afterSecond - afterFirst - 1);
    headLength = afterSecond;
}

// A path on a local root: a drive letter and colon, or the POSIX root.
bool HasLocalRoot(const CqvString& path) {
    if (path.GetLength() > 1 && IsAsciiLetter(path.GetAt(0)) && path.GetAt(1) == ':')
        return true;
    return !path.IsEmpty() && path.GetAt(0) == '/' && !BeginsWithTwoSeparators(path);
}

} // namespace

CqvString EscapeSpecName(const CqvString& text) {
    // "%" must be escaped first; done later it would escape the "%" of "%40" and "%26" again.
    CqvString result = ReplaceNoCase(text, u"%", u"%25", true);
    result = ReplaceNoCase(result, u"|", u"%40", true);
    return ReplaceNoCase(result, u"&", u"%26", true);
}

CqvString UnescapeSpecName(const CqvString& text) {
    // "%25" is undone last. Undone first, "%2526", the escape of the plain text "%26", would
    // become "%26" and then "&".
    CqvString result = ReplaceNoCase(text, u"%26", u"&", true);
    result = ReplaceNoCase(result, u"%40", u"|", true);
    return ReplaceNoCase(result, u"%25", u"%", true);
}

bool IsAbsoluteSystemPath(const CqvString& path) {
    if (path.IsEmpty())
        return false;
    if (IsPathSeparator(path.GetAt(0)))
        return true;
    return path.GetLength() >= 2 && IsAsciiLetter(path.GetAt(0)) && path.GetAt(1) == ':';
}

bool IsRootedPath(const CqvString& path) {
    return !path.IsEmpty() && path.GetAt(0) == '/';
}

CqvString SystemToInternalPath(const CqvString& path, bool asFolder) {
    if (path.IsEmpty())
        return CqvString();
    const bool absolute = IsAbsoluteSystemPath(path);
    // Escaping comes before the share bar is inserted, so that bar stays distinct from one in a
    // name.
    CqvString text = EscapeSpecName(path);
    if (BeginsWithTwoSeparators(text)) {
        CqvString first, second;
        int headLength = 0;
        ParseVolumeHead(text, first, second, headLength);
        if (headLength >= 0) {
            const CqvString rest = text.Mid(headLength);
            if (first == "???")
                text = second + rest;
            else
                text = second + u'|' + first + rest;
        }
    }
    text = ReplaceChar(text, u'\\', u'/');
    // The share rewrite drops the leading separators, so a "/" is put back: "//server/share/dir"
    // has become "share|server/dir" and now "/share|server/dir". A drive path "C:/a" gets one too:
    // "/C:/a".
    if (absolute && !IsRootedPath(text))
        text = CqvString(u"/") + text;
    if (asFolder && !text.IsEmpty() && text.GetAt(text.GetLength() - 1) != '/')
        text += u'/';
    return text;
}

CqvString InternalToSystemPath(const CqvString& path) {
    if (path.IsEmpty())
        return CqvString();
    const bool rooted = IsRootedPath(path);
    CqvString text = ReplaceChar(rooted ? path.Mid(1) : path, u'\\', u'/');
    // Searched before unescaping, as a bar inside a name is still "%40" here.
    const int bar = text.Find(u"|");
    if (bar >= 0) {
        const CqvString share = text.Left(bar);
        int end = text.Find(u"/", bar + 1);
        if (end < 0)
            end = text.GetLength();
        const CqvString server = text.Mid(bar + 1, end - bar - 1);
        // The pattern starts at index 0 and only the first match is replaced, so the same text
        // further on survives: "share|server/dir" becomes "//server/share/dir".
        text = ReplaceNoCase(text, share + u'|' + server, CqvString(u"//") + server + u'/' + share, false);
    } else if (rooted) {
        // A rooted path of this system is an absolute POSIX path.
        text = CqvString(u"/") + text;
    }
    return UnescapeSpecName(text);
}

void SplitVolumePath(const CqvString& path, CqvString& root, CqvString& folder, CqvString& name,
                     CqvString& extension) {
    CqvString drive, dir;
    SplitPath(path, drive, dir, name, extension);
    if (drive.IsEmpty() && BeginsWithTwoSeparators(dir)) {
        // For a dir of "//server/share/dir/" the separators at 8 and 14 give the root
        // "//server/share/" and the folder "dir/". Without a separator after the share, the whole
        // of dir is the root.
        const int afterServer = FindSeparator(dir, 2);
        const int afterShare = afterServer < 0 ? -1 : FindSeparator(dir, afterServer + 1);
        if (afterShare >= 0) {
            root = dir.Left(afterShare + 1);
            folder = dir.Mid(afterShare + 1);
        } else {
            root = dir;
            folder.Empty();
        }
    } else if (drive.IsEmpty() && !dir.IsEmpty() && IsPathSeparator(dir.GetAt(0))) {
        root = kSystemSeparator;
        folder = dir.Mid(1);
    } else {
        root = drive;
        folder = dir;
    }
    JoinSpecParts(0, root, folder, name, extension);
}

// Changes the parts in place so that they can be strung together. The folder loses one leading
// separator, since a non-empty root supplies it, and gains a missing trailing one; "txt" becomes
// ".txt". Empty parts stay empty, so a relative path gets no root.
void JoinSpecParts(int style, CqvString& root, CqvString& folder, CqvString& /*name*/, CqvString& extension) {
    const CqvString separator = style == 1 ? CqvString(u"/") : CqvString(kSystemSeparator);
    if (!root.IsEmpty() && !EndsWithSeparator(root))
        root += separator;
    if (!folder.IsEmpty()) {
        if (IsPathSeparator(folder.GetAt(0)))
            folder = folder.Mid(1);
        if (!EndsWithSeparator(folder))
            folder += separator;
    }
    if (!extension.IsEmpty() && extension.GetAt(0) != '.')
        extension = CqvString(u".") + extension;
}

CqvString GetRootAndFolder(const CqvString& path) {
    CqvString root, folder, name, extension;
    SplitVolumePath(path, root, folder, name, extension);
    return root + folder;
}

CqvString GetNameWithExtension(const CqvString& path) {
    CqvString root, folder, name, extension;
    SplitVolumePath(path, root, folder, name, extension);
    return name + extension;
}

CqvString MapVolumePathToDrive(const CqvString& path) {
    if (!BeginsWithTwoSeparators(path))
        return path;
    CqvString first, second;
    int headLength = 0;
    ParseVolumeHead(path, first, second, headLength);
    if (headLength < 0 || headLength >= path.GetLength())
        return path; // the head must end with a separator to name a root
    // The head is compared with its closing separator, slashes unified and case ignored. For
    // "//server/share/dir/f" it is "//server/share/", and a drive that yields the same head
    // replaces it, leaving "dir/f" as rest.
    const CqvString head = ReplaceChar(path.Left(headLength + 1), u'\\', u'/');
    const CqvString rest = path.Mid(headLength + 1);
    for (const std::string& drive : pf::GetLogicalDriveStrings()) {
        const CqvString root(drive);
        const CqvString mapped = first == "???" ? ToVolumeLabelPath(root) : ToUncPath(root);
        if (ReplaceChar(mapped, u'\\', u'/').EqualsNoCase(head))
            return root + rest;
    }
    return path;
}

CqvString ToUncPath(const CqvString& path) {
    if (!HasLocalRoot(path))
        return path;
    CqvString root, folder, name, extension;
    SplitVolumePath(path, root, folder, name, extension);
    if (pf::GetDriveType(root.ToCharString()) == pf::DriveType::Removable)
        return path;
    std::string universal;
    // No name, or an empty one, leaves the path alone, so MapVolumePathToDrive finds no match for
    // such a drive.
    if (!pf::GetUniversalName(root.ToCharString(), universal) || universal.empty())
        return path;
    return CqvString(universal) + folder + name + extension;
}

CqvString ToVolumeLabelPath(const CqvString& path) {
    if (!HasLocalRoot(path))
        return path;
    CqvString root, folder, name, extension;
    SplitVolumePath(path, root, folder, name, extension);
    if (pf::GetDriveType(root.ToCharString()) == pf::DriveType::Removable)
        return path;
    std::string label;
    if (!pf::GetVolumeLabel(root.ToCharString(), label) || label.empty())
        return path;
    return CqvString(kVolumeLabelPrefix) + CqvString(label) + kSystemSeparator + folder + name + extension;
}

CqvString ReplaceNoCase(const CqvString& text, const CqvString& find, const CqvString& replacement,
                        bool all) {
    if (find.IsEmpty())
        return text;
    CqvString result;
    int position = 0;
    for (;;) {
        const int found = FindNoCase(text, find, position);
        if (found < 0)
            break;
        result += text.Mid(position, found - position) + replacement;
        // Continues after the match in the source text, so a replacement that contains the
        // pattern, like "%" to "%25", is not replaced again.
        position = found + find.GetLength();
        if (!all)
            break;
    }
    return result + text.Mid(position);
}

CqvString MakeRelativeSpecFolder(const CqvString& folder, const CqvString& base) {
    const CqvString F = SystemToInternalPath(folder, true);
    const CqvString B = SystemToInternalPath(base, true);
    // Without a base the folder stays as it is, in internal form; an empty folder stays empty.
    if (folder.IsEmpty() || base.IsEmpty())
        return F;
    return pathdetail::RelativeInternalFolder(F, B);
}

CqvString MakeRelativeSpecFile(const CqvString& file, const CqvString& base) {
    // Both file names are cut off, and base counts as a file: its last component is dropped unless
    // it ends with a separator.
    return MakeRelativeSpecFolder(GetRootAndFolder(file), GetRootAndFolder(base)) +
           EscapeSpecName(GetNameWithExtension(file));
}

CqvString ResolveRelativeSpecFolder(const CqvString& path, const CqvString& base) {
    return pathdetail::ApplyRelativePath(path, base, IsRootedPath, InternalToSystemPath);
}

CqvString ResolveRelativeSpecFile(const CqvString& path, const CqvString& base) {
    if (path.IsEmpty() || base.IsEmpty())
        return InternalToSystemPath(path);
    // The folder parts are resolved and the name is put back afterwards. The result is in system
    // form, so the name has to be unescaped.
    return ResolveRelativeSpecFolder(GetFolderPathOrEmpty(path), GetFolderPathOrEmpty(base)) +
           UnescapeSpecName(GetFileName(path));
}
