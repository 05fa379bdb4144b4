#include "foundation/files/PathUtils.h"

#include "platform/files/pfFiles.h"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

bool IsAsciiLetter(unsigned short ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

bool StartsWith(const CqvString& text, const CqvString& prefix) {
    return text.GetLength() >= prefix.GetLength() && text.Left(prefix.GetLength()) == prefix;
}

CqvString Repeat(const CqvString& text, int count) {
    CqvString result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// Every backslash becomes "/".
CqvString Slashed(const CqvString& path) {
    return ReplaceChar(path, u'\\', u'/');
}

// One path component and the separator that ends it (none for the last one
// when the path does not end with a separator).
struct Component {
    CqvString name;
    CqvString separator;
};

std::vector<Component> SplitComponents(const CqvString& path) {
    std::vector<Component> parts;
    Component current;
    for (int i = 0; i < path.GetLength(); ++i) {
        const unsigned short ch = path.GetAt(i);
        if (IsPathSeparator(ch)) {
            current.separator = CqvString(1, static_cast<char16_t>(ch));
            parts.push_back(current);
            current = Component();
        } else {
            current.name += static_cast<char16_t>(ch);
        }
    }
    if (!current.name.IsEmpty())
        parts.push_back(current);
    return parts;
}

// Folder components of MakeRelativePath: the texts between consecutive "/",
// after a leading "/", ignoring what follows the last "/", with "." removed and
// each ".." taken back against a named predecessor.
std::vector<CqvString> FolderComponents(const CqvString& folder) {
    std::vector<CqvString> parts;
    const CqvString slashed = Slashed(folder);
    int start = slashed.GetLength() > 0 && slashed.GetAt(0) == '/' ? 1 : 0;
    for (;;) {
        const int next = slashed.Find(u"/", start);
        if (next < 0)
            break;
        CqvString part = slashed.Mid(start, next - start);
        if (part != ".")
            parts.push_back(part);
        start = next + 1;
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 1; i < parts.size(); ++i) {
            if (parts[i] == ".." && parts[i - 1] != "..") {
                parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i - 1),
                            parts.begin() + static_cast<std::ptrdiff_t>(i + 1));
                changed = true;
                break;
            }
        }
    }
    return parts;
}

} // namespace

bool IsPathSeparator(unsigned short ch) {
    return ch == '/' || ch == '\\';
}

bool SplitPath(const CqvString& path, CqvString& drive, CqvString& folder, CqvString& base,
               CqvString& extension) {
    int start = 0;
    if (path.GetLength() >= 2 && IsAsciiLetter(path.GetAt(0)) && path.GetAt(1) == ':')
        start = 2;
    drive = path.Left(start);
    int nameStart = start;
    for (int i = start; i < path.GetLength(); ++i)
        if (IsPathSeparator(path.GetAt(i)))
            nameStart = i + 1;
    folder = path.Mid(start, nameStart - start);
    const CqvString name = path.Mid(nameStart);
    const int point = name.ReverseFind(u".");
    if (point >= 0) {
        base = name.Left(point);
        extension = name.Mid(point);
    } else {
        base = name;
        extension.Empty();
    }
    return true;
}

CqvString GetFileName(const CqvString& path) {
    CqvString drive, folder, base, extension;
    SplitPath(path, drive, folder, base, extension);
    return base + extension;
}

CqvString GetFileBaseName(const CqvString& path) {
    CqvString drive, folder, base, extension;
    SplitPath(path, drive, folder, base, extension);
    return base;
}

CqvString GetFolderPath(const CqvString& path) {
    CqvString drive, folder, base, extension;
    SplitPath(path, drive, folder, base, extension);
    return drive + folder;
}

CqvString GetFolderPathOrEmpty(const CqvString& path) {
    if (path.IsEmpty())
        return CqvString();
    return GetFolderPath(path);
}

bool IsAbsolutePath(const CqvString& path) {
    if (path.IsEmpty())
        return false;
    CqvString drive, folder, base, extension;
    SplitPath(path, drive, folder, base, extension);
    return !folder.IsEmpty() && IsPathSeparator(folder.GetAt(0));
}

CqvString AbsolutePathOrEmpty(const CqvString& path) {
    return IsAbsolutePath(path) ? path : CqvString();
}

bool GetFullPath(const CqvString& path, CqvString& out) {
    out.Empty();
    CqvString full = path;
    if (path.IsEmpty() || !IsPathSeparator(path.GetAt(0))) {
        std::vector<char> buffer(256);
        while (!getcwd(buffer.data(), buffer.size())) {
            if (errno != ERANGE)
                return false;
            buffer.resize(buffer.size() * 2);
        }
        const CqvString current(buffer.data());
        if (current.IsEmpty())
            return false;
        full = current + kSystemSeparator + path;
    }
    // Work out "." and ".." as text, as the system's own full-path call does;
    // a trailing separator stays.
    std::vector<CqvString> kept;
    for (const Component& part : SplitComponents(full)) {
        if (part.name.IsEmpty() || part.name == ".")
            continue;
        if (part.name == "..") {
            if (!kept.empty())
                kept.pop_back();
            continue;
        }
        kept.push_back(part.name);
    }
    out = kSystemSeparator;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0)
            out += kSystemSeparator;
        out += kept[i];
    }
    if (!kept.empty() && IsPathSeparator(full.GetAt(full.GetLength() - 1)))
        out += kSystemSeparator;
    return true;
}

CqvString GetProgramFolder() {
    std::string module;
    if (!pf::GetModuleFileName(module))
        return CqvString();
    return GetFolderPath(CqvString(module));
}

CqvString GetTempFolder() {
    std::string folder;
    if (!pf::GetTempPath(folder))
        return CqvString();
    return CqvString(folder);
}

CqvString MakeTempFileName(CqvString folder) {
    if (folder.IsEmpty())
        folder = GetTempFolder();
    std::string path;
    if (folder.IsEmpty() || !pf::GetTempFileName(folder.ToCharString(), "qv", path))
        return CqvString();
    return CqvString(path);
}

CqvString GetAppDataFolder() {
    std::string folder;
    if (pf::GetAppDataFolder(folder)) {
        CqvString result(folder);
        if (!result.IsEmpty())
            return result;
    }
    return GetProgramFolder();
}

CqvString ToInternalFolderPath(const CqvString& path, bool noLeadingSlash) {
    if (path.IsEmpty())
        return CqvString();
    CqvString result = path;
    if (!noLeadingSlash && result.GetAt(0) != '/')
        result = CqvString(u"/") + result;
    result = Slashed(result);
    if (result.GetAt(result.GetLength() - 1) != '/')
        result += u'/';
    return result;
}

CqvString ToSystemPath(const CqvString& path) {
    if (path.IsEmpty())
        return CqvString();
    return Slashed(path);
}

CqvString ReplaceChar(const CqvString& text, char16_t from, char16_t to) {
    const auto lower = [](unsigned short ch) -> unsigned short {
        return ch >= 'A' && ch <= 'Z' ? static_cast<unsigned short>(ch - 'A' + 'a') : ch;
    };
    CqvString result = text;
    for (int i = 0; i < result.GetLength(); ++i)
        if (lower(result.GetAt(i)) == lower(from))
            result[i] = to;
    return result;
}

int FindNoCase(const CqvString& text, const CqvString& sub, int start) {
    CqvString lowText = text;
    CqvString lowSub = sub;
    lowText.MakeLower();
    lowSub.MakeLower();
    return lowText.Find(lowSub, start);
}

namespace pathdetail {

CqvString RelativeInternalFolder(const CqvString& F, const CqvString& B) {
    if (StartsWith(F, B))
        return F.Mid(B.GetLength());
    if (StartsWith(B, F)) {
        // Each folder of the rest of B is one step up; a "../" step in B takes
        // one back. Only whole components count: "x../" is a folder name.
        const CqvString rest = B.Mid(F.GetLength());
        int count = 0;
        for (int i = 0; i < rest.GetLength();) {
            const bool componentStart = i == 0 || rest.GetAt(i - 1) == '/';
            if (componentStart && rest.Mid(i, 3) == "../") {
                --count;
                i += 3;
            } else {
                if (rest.GetAt(i) == '/')
                    ++count;
                ++i;
            }
        }
        return Repeat(u"../", count);
    }
    int common = 0;
    while (common < F.GetLength() && common < B.GetLength() && F.GetAt(common) == B.GetAt(common))
        ++common;
    const int p = F.Left(common).ReverseFind(u"/");
    if (p <= 0)
        return F; // nothing shared but the root
    int steps = 0;
    for (int i = p + 1; i < B.GetLength(); ++i)
        if (B.GetAt(i) == '/')
            ++steps;
    return Repeat(u"../", steps) + F.Mid(p + 1);
}

CqvString ApplyRelativePath(const CqvString& path, const CqvString& base,
                            bool (*isAbsolute)(const CqvString&), CqvString (*toSystem)(const CqvString&)) {
    if (base.IsEmpty())
        return CqvString();
    if (isAbsolute(path))
        return toSystem(path);
    const std::vector<Component> parts = SplitComponents(path);
    bool climbs = false;
    for (const Component& part : parts)
        climbs = climbs || part.name == "..";
    if (!climbs)
        return toSystem(base + path);

    // A ".." component takes back the named component before it; with none
    // left it climbs the base one folder, as far as the base has folders.
    CqvString current = base;
    std::vector<Component> kept;
    for (const Component& part : parts) {
        if (part.name != "..") {
            kept.push_back(part);
            continue;
        }
        while (!kept.empty() && (kept.back().name.IsEmpty() || kept.back().name == "."))
            kept.pop_back();
        if (!kept.empty()) {
            kept.pop_back();
            continue;
        }
        const CqvString up = GetFolderPathOrEmpty(current.Left(current.GetLength() - 1));
        if (!up.IsEmpty())
            current = up;
    }
    for (const Component& part : kept)
        current += part.name + part.separator;
    return toSystem(current);
}

} // namespace pathdetail

CqvString MakeRelativeFilePath(const CqvString& file, const CqvString& base) {
    return MakeRelativeFolderPath(GetFolderPath(file), GetFolderPath(base)) + GetFileName(file);
}

CqvString MakeRelativeFolderPath(const CqvString& folder, const CqvString& base) {
    const CqvString F = ToInternalFolderPath(folder, false);
    const CqvString B = ToInternalFolderPath(base, false);
    if (folder.IsEmpty() || base.IsEmpty())
        return F;
    return pathdetail::RelativeInternalFolder(F, B);
}

CqvString ResolveRelativeFilePath(const CqvString& path, const CqvString& base) {
    if (path.IsEmpty() || base.IsEmpty())
        return ToSystemPath(path);
    return ResolveRelativePath(GetFolderPathOrEmpty(path), GetFolderPathOrEmpty(base)) + GetFileName(path);
}

CqvString ResolveRelativePath(const CqvString& path, const CqvString& base) {
    return pathdetail::ApplyRelativePath(path, base, IsAbsolutePath, ToSystemPath);
}

CqvString MakeRelativePath(const CqvString& source, const CqvString& target) {
    if (!IsAbsolutePath(source) || !IsAbsolutePath(target))
        return target;
    CqvString sourceDrive, sourceFolder, sourceBase, sourceExtension;
    CqvString targetDrive, targetFolder, targetBase, targetExtension;
    SplitPath(source, sourceDrive, sourceFolder, sourceBase, sourceExtension);
    SplitPath(target, targetDrive, targetFolder, targetBase, targetExtension);
    if (sourceDrive != targetDrive)
        return target;
    const std::vector<CqvString> from = FolderComponents(sourceFolder);
    const std::vector<CqvString> to = FolderComponents(targetFolder);
    std::size_t shared = 0;
    while (shared < from.size() && shared < to.size() && from[shared] == to[shared])
        ++shared;

    CqvString result;
    if (shared == from.size())
        result = CqvString(u".") + kSystemSeparator;
    else if (shared == 0)
        result = targetDrive + kSystemSeparator;
    else
        result = Repeat(CqvString(u"..") + kSystemSeparator, static_cast<int>(from.size() - shared));
    for (std::size_t i = shared; i < to.size(); ++i)
        result += to[i] + kSystemSeparator;
    return result + targetBase + targetExtension;
}
