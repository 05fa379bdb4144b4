// The program's portable reference to a file or folder: a path in the
// internal form of FileSpecPaths.h, with the type the caller asked for, the type
// the reference resolved to, and a creator, as four-character codes. A plain
// value, copied freely; it turns into a system path only where a file is
// opened or tested.
#pragma once

#include "foundation/text/CqvString.h"

#include <cstdint>
#include <cstdio>

class CqvFileSpec {
public:
    // internal: path is already in the internal form (true) or in system form.
    CqvFileSpec(const CqvString& path, bool internal, std::uint32_t requestedType, std::uint32_t creator);
    CqvFileSpec(const CqvString& path, std::uint32_t requestedType, std::uint32_t creator, bool internal);
    // From parts: style 1 takes them in internal form, 0 in system form.
    CqvFileSpec(const CqvString& root, const CqvString& folder, const CqvString& name, int style,
                std::uint32_t requestedType, std::uint32_t creator);
    CqvFileSpec(const CqvString& root, const CqvString& folder, const CqvString& name,
                std::uint32_t requestedType, std::uint32_t creator, int style);
    CqvFileSpec(const CqvFileSpec&) = default;
    CqvFileSpec& operator=(const CqvFileSpec&) = default;
    ~CqvFileSpec() = default;

    // The path in internal form.
    const CqvString& GetPath() const { return m_path; }

    std::uint32_t GetType() const { return m_type; } // the resolved type
    std::uint32_t GetCreator() const { return m_creator; }
    // Replaces the requested type only; the resolved type stays.
    void SetType(std::uint32_t code) { m_requestedType = code; }
    // "????" on a file stores the program-wide default creator; a folder keeps "????".
    void SetCreator(std::uint32_t code);
    bool IsFolder() const;

    bool IsRooted() const;
    bool IsNotRooted() const { return !IsRooted(); }
    bool Exists() const;
    // The absolute system paths are equal (exactly: names are case-sensitive).
    bool IsSameFile(const CqvFileSpec& other) const;
    bool IsNotSameFile(const CqvFileSpec& other) const { return !IsSameFile(other); }
    bool IsVolumeRoot() const;

    // The form handed to the operating system.
    CqvString GetSystemPath() const;
    // The internal path with a network drive replaced by its share and a
    // CD-ROM drive by its volume label.
    CqvString GetUniversalPath() const;
    // A rooted copy, or a new reference to the absolute path.
    CqvFileSpec GetFullSpec() const;
    CqvFileSpec GetParentFolder() const;

    void GetParts(CqvString& root, CqvString& folder, CqvString& name, CqvString& extension, int style) const;
    CqvString GetRoot(int style) const;
    CqvString GetFolder(int style) const;
    CqvString GetName() const; // name and extension, internal style
    void SetRoot(const CqvString& root, int style);
    void SetFolder(const CqvString& folder, int style);
    void SetName(const CqvString& name);

    // Gives the file its type and creator codes; files here carry none, so
    // there is nothing to do.
    bool ApplyFileType() const { return true; }

    // The C stream of the system path opened with mode; null when it cannot be opened.
    std::FILE* OpenFile(const char* mode) const;

private:
    void Init(const CqvString& path, bool internal, std::uint32_t requestedType, std::uint32_t creator);
    std::uint32_t ResolveType() const;

    friend CqvFileSpec ResolveFileSpec(const CqvFileSpec& base, const CqvFileSpec& relative);
    friend CqvFileSpec MakeRelativeFileSpec(const CqvFileSpec& fileSpec, const CqvFileSpec& base);

    CqvString m_path;
    std::uint32_t m_requestedType = 0;
    std::uint32_t m_type = 0;
    std::uint32_t m_creator = 0;
};

// Final shape of a stored path: a folder ends with "/", anything else loses
// one trailing "/"; leading "./" steps go (a path that is exactly "./" stays).
CqvString NormaliseSpecPath(const CqvString& path, bool isFolder);

// The reference that relative names when read from base (a folder when
// relative is a folder); an empty or "./" side gives the other side.
CqvFileSpec ResolveFileSpec(const CqvFileSpec& base, const CqvFileSpec& relative);
// The inverse of ResolveFileSpec: fileSpec relative to base, in internal form.
CqvFileSpec MakeRelativeFileSpec(const CqvFileSpec& fileSpec, const CqvFileSpec& base);
void SetDefaultCreator(std::uint32_t code);
// Creates every missing folder along a system path. False when a part of the
// path exists but is not a folder, or a folder cannot be made.
bool CreateFolders(const CqvString& path);
