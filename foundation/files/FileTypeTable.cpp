#include "foundation/files/FileTypeTable.h"

FileTypeTable::FileTypeTable() {
    // The empty extension and a lone point are folders: a name without
    // extension that is not on disk reads as a folder.
    Add(u"", kFolderFileType);
    Add(u".", kFolderFileType);
    Add(u".tif", MakeFourCharCode("TIFF"));
    Add(u".tiff", MakeFourCharCode("TIFF"));
    Add(u".bmp", MakeFourCharCode(".BMP"));
    Add(u".jpg", MakeFourCharCode("JPEG"));
    Add(u".jpeg", MakeFourCharCode("JPEG"));
    Add(u".png", MakeFourCharCode("PNG "));
    Add(u".tga", MakeFourCharCode("TPIC"));
    Add(u".gif", MakeFourCharCode("GIFf"));
    Add(u".sgi", MakeFourCharCode(".SGI"));
    Add(u".dxf", MakeFourCharCode(".DXF"));
    Add(u".dwg", MakeFourCharCode(".DWG"));
    Add(u".obj", MakeFourCharCode("WOBJ"));
    Add(u".wrl", MakeFourCharCode("VRML"));
    Add(u".iff", MakeFourCharCode("ILBM"));
    Add(u".ma", MakeFourCharCode("MA  "));
    Add(u".zur", MakeFourCharCode(".ZUR"));
    Add(u".qvs", MakeFourCharCode("QPWP"));
    Add(u".qpw", MakeFourCharCode("QPWT"));
    Add(u".lens", MakeFourCharCode("LENS"));
    Add(u".qvw", MakeFourCharCode("QVSW"));
    Add(u".qvi", MakeFourCharCode("QVTF"));
    Add(u".qvml", MakeFourCharCode("QVML"));
    Add(u".qvio", MakeFourCharCode("QVIO"));
    Add(u".cam", MakeFourCharCode("QVCA"));
    Add(u".dir", MakeFourCharCode("MV85"));
    Add(u".w3d", MakeFourCharCode("SW3D"));
    Add(u".ini", MakeFourCharCode("pref"));
    Add(u".txt", MakeFourCharCode("TEXT"));
    Add(u".sit", MakeFourCharCode("SIT!"));
}

FileTypeTable::~FileTypeTable() = default;

void FileTypeTable::Add(CqvString extension, std::uint32_t code) {
    if (!extension.IsEmpty() && extension.GetAt(0) != '.')
        extension = CqvString(u".") + extension;
    m_entries[extension] = code;
}

std::uint32_t FileTypeTable::Lookup(const CqvString& extension) const {
    for (const auto& [stored, code] : m_entries)
        if (stored.EqualsNoCase(extension))
            return code;
    return kUnknownFileType;
}

FileTypeTable& GetFileTypeTable() {
    // Made on first use, so file references built while other static objects
    // start up find the table ready.
    static FileTypeTable table;
    return table;
}
