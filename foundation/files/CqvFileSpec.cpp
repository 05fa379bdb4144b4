/*
 * Turns a path, given whole or as parts, into a normalised internal path with a resolved type. The
 * constructors meet in Init, and the part setters build a new object and assign it, so the type is
 * resolved again after such a change. Existence, identity and opening go through GetSystemPath at
 * the time of the call, while the resolved type is fixed at construction and does not follow later
 * changes on disk. The free functions combine two specs, set the shared default creator or create
 * folders.
 */
#include "foundation/files/CqvFileSpec.h"

#include "foundation/files/FileTypeTable.h"
#include "foundation/files/PathUtils.h"
#include "foundation/files/FileSpecPaths.h"
#include "platform/files/pfFiles.h"

#include <sys/stat.h>
#include <sys/types.h>

namespace {

// Read when a spec is built or SetCreator is called, so changing it leaves existing specs with the
// creator they already hold.
std::uint32_t g_defaultCreator = kUnknownFileType;

bool EndsWithSlash(const CqvString& text) {
    return !text.IsEmpty() && text.GetAt(text.GetLength() - 1) == '/';
}

enum class EntryKind { Missing, Folder, Other };

// The file status of a system path; a trailing separator goes unless the path
// is the root itself, so a file named like a folder is still found.
EntryKind QueryEntry(const CqvString& systemPath) {
    if (systemPath.IsEmpty())
        return EntryKind::Missing;
    CqvString path = systemPath;
    if (path.GetLength() > 1 && IsPathSeparator(path.GetAt(path.GetLength() - 1)))
        path.Truncate(path.GetLength() - 1);
    const char* text = path.ToCharString();
    struct stat status;
    // stat follows links, so a link to a folder counts as a folder. Any failure, denied access
    // included, is reported as Missing.
    if (text[0] == '\0' || ::stat(text, &status) != 0)
        return EntryKind::Missing;
    return S_ISDIR(status.st_mode) ? EntryKind::Folder : EntryKind::Other;
}

} // namespace

CqvFileSpec::CqvFileSpec(const CqvString& path, bool internal, std::uint32_t requestedType,
                         std::uint32_t creator) {
    Init(path, internal, requestedType, creator);
}

CqvFileSpec::CqvFileSpec(const CqvString& path, std::uint32_t requestedType, std::uint32_t creator,
                         bool internal) {
    Init(path, internal, requestedType, creator);
}

CqvFileSpec::CqvFileSpec(const CqvString& root, const CqvString& folder, const CqvString& name, int style,
                         std::uint32_t requestedType, std::uint32_t creator) {
    CqvString r = root, f = folder, n = name, e;
    JoinSpecParts(style, r, f, n, e);
    Init(r + f + n + e, style != 0, requestedType, creator);
}

CqvFileSpec::CqvFileSpec(const CqvString& root, const CqvString& folder, const CqvString& name,
                         std::uint32_t requestedType, std::uint32_t creator, int style)
    : CqvFileSpec(root, folder, name, style, requestedType, creator) {}

void CqvFileSpec::Init(const CqvString& path, bool internal, std::uint32_t requestedType,
                       std::uint32_t creator) {
    // An internal path goes through the system form and back, which brings it
    // into its normal shape.
    const CqvString system = internal ? InternalToSystemPath(path) : path;
    m_path = SystemToInternalPath(system, false);
    m_requestedType = requestedType;
    // The order matters: ResolveType reads m_path, NormaliseSpecPath needs the type to choose the
    // trailing slash, and SetCreator asks IsFolder.
    m_type = ResolveType();
    m_path = NormaliseSpecPath(m_path, IsFolder());
    SetCreator(creator);
}

std::uint32_t CqvFileSpec::ResolveType() const {
    // An explicit type wins without a look at the disk, so a folder code makes even a missing path
    // a folder.
    if (m_requestedType != kUnknownFileType)
        return m_requestedType;
    const EntryKind entry = QueryEntry(GetSystemPath());
    if (entry == EntryKind::Folder)
        return kFolderFileType;
    if (entry == EntryKind::Other) {
        // An existing file is never a folder, whatever its name looks like.
        CqvString path = m_path;
        if (EndsWithSlash(path))
            path.Truncate(path.GetLength() - 1);
        CqvString drive, folder, base, extension;
        SplitPath(path, drive, folder, base, extension);
        const std::uint32_t code = GetFileTypeTable().Lookup(extension);
        return code == kFolderFileType ? kUnknownFileType : code;
    }
    // Nothing was found there, so only the spelling is left to decide: "new/" is a folder,
    // "new.txt" gets the code of its extension.
    if (EndsWithSlash(m_path))
        return kFolderFileType;
    CqvString drive, folder, base, extension;
    SplitPath(m_path, drive, folder, base, extension);
    return GetFileTypeTable().Lookup(extension);
}

CqvString NormaliseSpecPath(const CqvString& path, bool isFolder) {
    CqvString result = path;
    if (isFolder) {
        if (!result.IsEmpty() && !EndsWithSlash(result))
            result += u'/';
    } else if (EndsWithSlash(result)) {
        result.Truncate(result.GetLength() - 1);
    }
    // The length test stops at a bare "./": "././a" becomes "a", and "././" becomes "./".
    while (result.GetLength() > 2 && result.Left(2) == "./")
        result = result.Mid(2);
    return result;
}

void CqvFileSpec::SetCreator(std::uint32_t code) {
    m_creator = code == kUnknownFileType && !IsFolder() ? g_defaultCreator : code;
}

bool CqvFileSpec::IsFolder() const {
    return m_type == kFolderFileType;
}

bool CqvFileSpec::IsRooted() const {
    return IsRootedPath(m_path);
}

bool CqvFileSpec::Exists() const {
    if (m_path.IsEmpty())
        return false;
    return QueryEntry(GetSystemPath()) != EntryKind::Missing;
}

bool CqvFileSpec::IsSameFile(const CqvFileSpec& other) const {
    return GetFullSpec().GetSystemPath() == other.GetFullSpec().GetSystemPath();
}

bool CqvFileSpec::IsVolumeRoot() const {
    if (!IsFolder())
        return false;
    return IsSameFile(CqvFileSpec(GetRoot(1), true, kUnknownFileType, kUnknownFileType));
}

CqvString CqvFileSpec::GetSystemPath() const {
    // A share or volume-label path becomes a path on a local drive when one maps to it; otherwise
    // it stays as it is.
    return MapVolumePathToDrive(InternalToSystemPath(m_path));
}

CqvString CqvFileSpec::GetUniversalPath() const {
    CqvString system = InternalToSystemPath(m_path);
    const pf::DriveType drive = pf::GetDriveType(GetRoot(0).ToCharString());
    if (drive == pf::DriveType::Remote)
        system = ToUncPath(system);
    else if (drive == pf::DriveType::CdRom)
        system = ToVolumeLabelPath(system);
    return SystemToInternalPath(system, IsFolder());
}

CqvFileSpec CqvFileSpec::GetFullSpec() const {
    if (IsRooted())
        return *this;
    CqvString full;
    if (!GetFullPath(GetSystemPath(), full))
        return *this;
    // The new spec looks up its type afresh and is given no creator, so the requested type and
    // creator of this one are not carried over.
    return CqvFileSpec(full, false, kUnknownFileType, kUnknownFileType);
}

CqvFileSpec CqvFileSpec::GetParentFolder() const {
    CqvString parent;
    if (m_path.IsEmpty()) {
        parent = u"../";
    } else if (IsVolumeRoot()) {
        // A root is its own parent, so a loop that climbs needs its own stop test.
        parent = m_path;
    } else if (m_path.GetLength() >= 3 && m_path.Right(3) == "../") {
        // Cutting the last step off "../../" would lead back down, so one more is added:
        // "../../../".
        parent = m_path + u"../";
    } else {
        // Only the root "/" keeps its trailing "/": "/a/" has the parent "/".
        CqvString path = m_path;
        if (path.GetLength() > 1 && EndsWithSlash(path))
            path.Truncate(path.GetLength() - 1);
        parent = GetFolderPath(path);
    }
    return CqvFileSpec(parent, true, kFolderFileType, kUnknownFileType);
}

void CqvFileSpec::GetParts(CqvString& root, CqvString& folder, CqvString& name, CqvString& extension,
                           int style) const {
    // The split works on the system form. Style 0 also maps a volume path to a local drive; other
    // styles leave it unmapped.
    const CqvString system = style != 0 ? InternalToSystemPath(m_path) : GetSystemPath();
    SplitVolumePath(system, root, folder, name, extension);
    if (style == 1) {
        // The share root "//server/share/" turns into "/share|server/". Name and extension need
        // only escaping.
        root = SystemToInternalPath(root, true);
        folder = SystemToInternalPath(folder, true);
        name = EscapeSpecName(name);
        extension = EscapeSpecName(extension);
    }
    JoinSpecParts(style, root, folder, name, extension);
}

CqvString CqvFileSpec::GetRoot(int style) const {
    CqvString root, folder, name, extension;
    GetParts(root, folder, name, extension, style);
    return root;
}

CqvString CqvFileSpec::GetFolder(int style) const {
    CqvString root, folder, name, extension;
    GetParts(root, folder, name, extension, style);
    return folder;
}

CqvString CqvFileSpec::GetName() const {
    CqvString root, folder, name, extension;
    GetParts(root, folder, name, extension, 1);
    return name + extension;
}

// The path is taken apart in the given style, one part is swapped, and the object is rebuilt with
// the same requested type and creator. root must be in that same style.
void CqvFileSpec::SetRoot(const CqvString& root, int style) {
    CqvString oldRoot, folder, name, extension;
    GetParts(oldRoot, folder, name, extension, style);
    *this = CqvFileSpec(root, folder, name + extension, style, m_requestedType, m_creator);
}

void CqvFileSpec::SetFolder(const CqvString& folder, int style) {
    CqvString root, oldFolder, name, extension;
    GetParts(root, oldFolder, name, extension, style);
    *this = CqvFileSpec(root, folder, name + extension, style, m_requestedType, m_creator);
}

// name replaces the old name together with its extension, and must already be escaped as
// EscapeSpecName does, since style 1 is the internal form.
void CqvFileSpec::SetName(const CqvString& name) {
    CqvString root, folder, oldName, extension;
    GetParts(root, folder, oldName, extension, 1);
    *this = CqvFileSpec(root, folder, name, 1, m_requestedType, m_creator);
}

std::FILE* CqvFileSpec::OpenFile(const char* mode) const {
    const CqvString path = GetSystemPath();
    const char* text = path.ToCharString();
    if (text[0] == '\0' || mode == nullptr)
        return nullptr;
    return std::fopen(text, mode);
}

CqvFileSpec ResolveFileSpec(const CqvFileSpec& base, const CqvFileSpec& relative) {
    if (base.m_path.IsEmpty() || base.m_path == "./")
        return relative;
    if (relative.m_path.IsEmpty() || relative.m_path == "./")
        return base;
    // A folder is resolved against base as a folder, a file against the folder that contains base.
    // The result is in system form, hence false below.
    const CqvString path = relative.IsFolder() ? ResolveRelativeSpecFolder(relative.m_path, base.m_path)
                                               : ResolveRelativeSpecFile(relative.m_path, base.m_path);
    return CqvFileSpec(path, false, relative.m_requestedType, relative.m_creator);
}

CqvFileSpec MakeRelativeFileSpec(const CqvFileSpec& fileSpec, const CqvFileSpec& base) {
    if (fileSpec.m_path.IsEmpty() || base.m_path.IsEmpty())
        return fileSpec;
    const CqvString file = InternalToSystemPath(fileSpec.m_path);
    const CqvString from = InternalToSystemPath(base.m_path);
    const CqvString path =
        fileSpec.IsFolder() ? MakeRelativeSpecFolder(file, from) : MakeRelativeSpecFile(file, from);
    return CqvFileSpec(path, true, fileSpec.m_requestedType, fileSpec.m_creator);
}

void SetDefaultCreator(std::uint32_t code) {
    g_defaultCreator = code;
}

bool CreateFolders(const CqvString& path) {
    CqvString full = path;
    // The loop acts at each separator, so the added one makes it reach the last component: "a/b"
    // is checked as "a/" and then "a/b/".
    if (full.IsEmpty() || !IsPathSeparator(full.GetAt(full.GetLength() - 1)))
        full += kSystemSeparator;
    for (int i = 0; i < full.GetLength(); ++i) {
        if (!IsPathSeparator(full.GetAt(i)))
            continue;
        // The type is left unknown so that an existing entry reports what it is on disk; asking
        // for a folder would make IsFolder true for a file too.
        const CqvFileSpec folder(full.Left(i + 1), false, kUnknownFileType, kUnknownFileType);
        if (folder.Exists()) {
            if (!folder.IsFolder())
                return false;
            continue;
        }
        const CqvString system = folder.GetSystemPath();
        // The process umask is taken off mode 0777. On failure the folders made so far stay.
        if (::mkdir(system.ToCharString(), 0777) != 0)
            return false;
    }
    return true;
}
