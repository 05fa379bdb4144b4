/*
 * Checks how file name extensions map to four-character type codes, and how added entries stand
 * beside the built-in ones. Entries are added to a local table only, because GetFileTypeTable
 * returns the same object on each call and a change there would reach other tests.
 */
#include "foundation/files/FileTypeTable.h"

#include <gtest/gtest.h>

TEST(FileTypeTableTest, FourCharCodesReadBigEndian) {
    // The first letter fills the highest byte: "j", "p", "e" and "g" are 0x6A, 0x70, 0x65 and
    // 0x67.
    EXPECT_EQ(MakeFourCharCode("jpeg"), 0x6A706567u);
    EXPECT_EQ(kUnknownFileType, 0x3F3F3F3Fu);
    EXPECT_EQ(kFolderFileType, 0x3F3F3F40u);
}

TEST(FileTypeTableTest, BuiltInExtensions) {
    const FileTypeTable table;
    struct Case {
        const char* extension;
        std::uint32_t code;
    };
    // No extension, or a lone point, means a folder. Case is ignored, but the whole extension must
    // match, so ".jpgx" is not taken for ".jpg".
    const Case cases[] = {
        {"", kFolderFileType},
        {".", kFolderFileType},
        {".JPG", MakeFourCharCode("JPEG")},
        {".Jpeg", MakeFourCharCode("JPEG")},
        {"jpg", kUnknownFileType}, // the point is part of the extension
        {".tif", MakeFourCharCode("TIFF")},
        {".TIFF", MakeFourCharCode("TIFF")},
        {".bmp", MakeFourCharCode(".BMP")},
        {".png", MakeFourCharCode("PNG ")},
        {".ma", MakeFourCharCode("MA  ")},
        {".gif", MakeFourCharCode("GIFf")},
        {".qvi", MakeFourCharCode("QVTF")},
        {".qvml", MakeFourCharCode("QVML")},
        {".qvio", MakeFourCharCode("QVIO")},
        {".cam", MakeFourCharCode("QVCA")},
        {".ini", MakeFourCharCode("pref")},
        {".txt", MakeFourCharCode("TEXT")},
        {".sit", MakeFourCharCode("SIT!")},
        {".w3d", MakeFourCharCode("SW3D")},
        {".xyz", kUnknownFileType},
        {".jpgx", kUnknownFileType},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.Lookup(c.extension), c.code) << c.extension;
    // The padding spaces are part of the code.
    EXPECT_NE(table.Lookup(".png"), MakeFourCharCode("PNG\0"));
    EXPECT_NE(table.Lookup(".ma"), MakeFourCharCode("MA\0\0"));
}

TEST(FileTypeTableTest, AddPutsThePointInFrontAndReplaces) {
    FileTypeTable table;
    table.Add("xyz", MakeFourCharCode("XYZ1"));
    EXPECT_EQ(table.Lookup(".xyz"), MakeFourCharCode("XYZ1"));
    // Add supplies a missing point, Lookup does not.
    EXPECT_EQ(table.Lookup("xyz"), kUnknownFileType);
    table.Add(".tif", MakeFourCharCode("TIF2"));
    EXPECT_EQ(table.Lookup(".tif"), MakeFourCharCode("TIF2"));
    // The two spellings are separate entries, so replacing one leaves the other alone.
    EXPECT_EQ(table.Lookup(".tiff"), MakeFourCharCode("TIFF"));
    // Entries are ordered by their text, so ".JPG" (upper case sorts first)
    // is found before ".jpg" by a case-blind lookup.
    table.Add(".JPG", MakeFourCharCode("JPG2"));
    EXPECT_EQ(table.Lookup(".jpg"), MakeFourCharCode("JPG2"));

    // A new table starts with the built-in entries only.
    EXPECT_EQ(FileTypeTable().Lookup(".tif"), MakeFourCharCode("TIFF"));
    EXPECT_EQ(GetFileTypeTable().Lookup(".qvi"), MakeFourCharCode("QVTF"));
    EXPECT_EQ(&GetFileTypeTable(), &GetFileTypeTable());
}
