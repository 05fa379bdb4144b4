// A saved project must read back with every name and texture link it held,
// whatever the names hold and whether the texture files are there.
#include "database/document/CqvDatabase.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ProjectKeeps : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tfkeeps-XXXXXX").string();
        // mkdtemp writes the unique name over the X characters in place, so it needs a writable
        // string, and the result is read back from that string.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    CqvString PathOf(const std::string& name) const { return CqvString((m_folder / name).string()); }

    fs::path m_folder;
};

// Returns the first entity in iteration order that is a T or derived from it, or null when there
// is none.
template <class T> T* FirstEntity(CqvDatabase& db) {
    for (auto e = db.GetEntityIterator(); !e.IsDone(); e.Next())
        if (auto* found = dynamic_cast<T*>(e.GetCurrent()))
            return found;
    return nullptr;
}

// Null covers three cases alike: no material, a material without texture, and a texture of another
// kind.
CsgFileTexture* TextureOf(CqvDatabase& db) {
    auto* material = FirstEntity<CsgTexturableColorMaterial>(db);
    return material ? dynamic_cast<CsgFileTexture*>(material->GetTexturableColor().GetTexture()) : nullptr;
}

TEST_F(ProjectKeeps, NamesWithCharactersXmlCannotHold) {
    // XML 1.0 allows neither U+FFFE, U+FFFF, U+0001 nor U+0007, not even as character references.
    // The tab and the é are allowed and must come through beside them.
    const char16_t* names[] = {u"a\uFFFEb", u"\uFFFF", u"tab\tbell\u0007end", u"x\u0001\uFFFE\u00E9"};
    for (const char16_t* name : names) {
        const CqvString expected(name);
        SCOPED_TRACE(testing::PrintToString(std::string(expected.ToCharString())));
        CqvDatabase source(true);
        auto* material = new CsgTexturableColorMaterial;
        material->SetName(expected);
        source.AddEntity(material, true);
        const CqvString path = PathOf("names.qvi");
        ASSERT_TRUE(source.SaveQvml(path, 2, -1, false));
        // Exit status 0 means the file is well-formed XML, which a reader of our own that is too
        // lenient would not show. The check needs xmllint on the path; without it the shell
        // returns a non-zero status and the test fails.
        EXPECT_EQ(
            std::system(("xmllint --noout '" + (m_folder / "names.qvi").string() + "' 2>/dev/null").c_str()),
            0);

        // A second database makes sure the name comes from the file and not from memory.
        CqvDatabase read(true);
        ASSERT_TRUE(read.LoadQvml(path, -1, nullptr));
        auto* again = FirstEntity<CsgTexturableColorMaterial>(read);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GetName(), expected);
    }
}

TEST_F(ProjectKeeps, TextureLinkSurvivesAMissingTextureFolder) {
    {
        CqvDatabase source(true);
        auto* material = new CsgTexturableColorMaterial;
        material->SetName("wood");
        auto* texture = new CsgFileTexture;
        // The texture gets an image but no path, so the save has to choose the file itself: the
        // folder follows the project name (house_TX), the file the material name (wood.png).
        texture->SetImage(new CsgFileTexture::Image(4, 2, true));
        material->SetTexture(texture);
        source.AddEntity(texture, true);
        source.AddEntity(material, true);
        ASSERT_TRUE(source.SaveQvml(PathOf("house.qvi"), 2, -1, false));
    }
    const fs::path image = m_folder / "house_TX" / "wood.png";
    ASSERT_TRUE(fs::exists(image));
    const std::string link = "img=\"house_TX/wood.png\"";
    ASSERT_NE(ReadAll(m_folder / "house.qvi").find(link), std::string::npos);

    // Opened and saved while the texture folder is away, the link stays.
    fs::rename(m_folder / "house_TX", m_folder / "away");
    {
        CqvDatabase db(true);
        ASSERT_TRUE(db.LoadQvml(PathOf("house.qvi"), -1, nullptr));
        CsgFileTexture* texture = TextureOf(db);
        ASSERT_NE(texture, nullptr);
        // The link in the file is relative, yet the loaded path is the full one under the
        // project's folder, even though nothing exists there now.
        EXPECT_EQ(std::string(texture->GetPath().ToCharString()), image.string());
        ASSERT_TRUE(db.SaveQvml(PathOf("house.qvi"), 2, -1, false));
        EXPECT_NE(ReadAll(m_folder / "house.qvi").find(link), std::string::npos);
    }

    // Once the folder is back, the texture is found again.
    fs::remove_all(m_folder / "house_TX");
    // The name is cleared first in case the second save made a folder there; renaming onto a
    // folder that is not empty would throw.
    fs::rename(m_folder / "away", m_folder / "house_TX");
    CqvDatabase db(true);
    ASSERT_TRUE(db.LoadQvml(PathOf("house.qvi"), -1, nullptr));
    CsgFileTexture* texture = TextureOf(db);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(std::string(texture->GetPath().ToCharString()), image.string());
    // GetImage has to read the file here, and the width of 4 matches the 4 by 2 image saved at the
    // start.
    ASSERT_NE(texture->GetImage(), nullptr);
    EXPECT_EQ(texture->GetImage()->GetWidth(), 4);
}

} // namespace
