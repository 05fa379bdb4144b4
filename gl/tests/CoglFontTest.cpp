/*
 * Checks text drawing in off-screen pixmaps: font display lists shared by name and size within a
 * list space, drawn strings measured against glyph advances, and cached strings compared bit by
 * bit with the built-in glyphs. The drawing tests attach a pixmap, make it current, prepare the
 * view and draw, then swap, since the pixels are read from the image that SwapBuffers fills.
 */
#include <GL/gl.h>

#include "gl/CoglFontRecord.h"
#include "gl/CoglListSpace.h"
#include "gl/CoglStringCached.h"
#include "platform/gl/pfGLFont.h"
#include "support/GLTestUtil.h"

namespace {

// Registers a context class for the length of a test. Declared before the pixmaps, it is destroyed
// after them, so they detach while the class still exists. The name is kept as a bare pointer and
// must stay valid.
struct NamedSpace {
    explicit NamedSpace(const char* cls, const char* space) : name(cls) {
        CqvglPort::ContextClassParams params;
        params.listSpaceName = space;
        CqvglPort::RegisterContextClass(cls, params);
    }
    ~NamedSpace() { CqvglPort::UnregisterContextClass(name); }
    const char* name;
};

// The columns of a pixmap that hold any lit pixel.
std::pair<int, int> InkColumns(const CqvglPixmap& pixmap) {
    // Both stay -1 when nothing is lit, which the caller's lower bound of 4 then catches.
    int first = -1, last = -1;
    for (int x = 0; x < pixmap.GetWidth(); ++x)
        for (int y = 0; y < pixmap.GetHeight(); ++y)
            if (PixelAt(pixmap, x, y).green > 128) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

// Needs the pixmap's context to be current. One unit equals one pixel, so raster positions read
// back as pixel columns. The colour must be set before glRasterPos2i, which captures it for the
// bitmaps that follow.
void PrepareText(CqvglPixmap& pixmap) {
    glViewport(0, 0, pixmap.GetWidth(), pixmap.GetHeight());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, pixmap.GetWidth(), 0, pixmap.GetHeight(), -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3ub(0, 255, 0);
    glRasterPos2i(4, 8);
}

} // namespace

TEST(CoglFontTest, FontsAreSharedByNameAndSizeWithinAListSpace) {
    TF_REQUIRE_GL();
    NamedSpace space("FontTestClass", "FontTestSpace");
    CqvglPixmap first, second, elsewhere;
    ASSERT_TRUE(first.Attach(8, 8, "FontTestClass"));
    ASSERT_TRUE(second.Attach(8, 8, "FontTestClass"));
    ASSERT_TRUE(elsewhere.Attach(8, 8, nullptr));

    ASSERT_TRUE(first.MakeCurrent());
    const int base = first.AcquireFontLists("Times", 12);
    ASSERT_NE(base, 0);
    // The 255 lists run from base to base + 254; the two ends stand for all of them.
    EXPECT_TRUE(glIsList(static_cast<GLuint>(base)) && glIsList(static_cast<GLuint>(base + 254)));
    EXPECT_EQ(first.FindFontByName("Times", 12), base);
    EXPECT_EQ(CoglPort::MakeFontKey("Times", 12), "Times_12");
    const int bigger = first.AcquireFontLists("Times", 14);
    EXPECT_NE(bigger, base);
    EXPECT_EQ(first.GetFontSize(bigger), 14);

    ASSERT_TRUE(second.MakeCurrent());
    EXPECT_EQ(second.AcquireFontLists("Times", 12), base);
    // One use by each port: their contexts differ, but the record belongs to the list space.
    EXPECT_EQ(second.FindFont(base)->useCount, 2);

    ASSERT_TRUE(elsewhere.MakeCurrent());
    const int own = elsewhere.AcquireFontLists("Times", 12);
    ASSERT_NE(own, 0);
    EXPECT_EQ(elsewhere.FindFont(own)->useCount, 1);

    ASSERT_TRUE(first.MakeCurrent());
    // The count falls from 2 to 1, so the lists stay until the second port releases them too.
    EXPECT_TRUE(first.ReleaseFontLists(base));
    EXPECT_TRUE(glIsList(static_cast<GLuint>(base)));
    ASSERT_TRUE(second.MakeCurrent());
    EXPECT_TRUE(second.ReleaseFontLists(base));
    EXPECT_FALSE(glIsList(static_cast<GLuint>(base)));
    EXPECT_EQ(second.FindFontByName("Times", 12), 0);
    EXPECT_FALSE(second.ReleaseFontLists(base));
    // Acquired through the first port, released through the second.
    EXPECT_TRUE(second.ReleaseFontLists(bigger));
    EXPECT_TRUE(second.GetListSpace()->fontsByKey.empty());

    second.SetCurrentFont(12345);
    EXPECT_EQ(second.GetCurrentFontSize(), 0);
    EXPECT_EQ(second.AcquireFontLists("Times", 0), 0);
    EXPECT_TRUE(second.GetListSpace()->fontsByList.empty());
}

TEST(CoglFontTest, DrawnStringAdvancesAndInksAsFreeTypeMeasuresIt) {
    TF_REQUIRE_GL();
    CqvglPixmap pixmap;
    ASSERT_TRUE(pixmap.Attach(200, 40, nullptr));
    ASSERT_TRUE(pixmap.MakeCurrent());
    const std::vector<int> advances = pfGLFont::GlyphAdvances("Times", 12);
    ASSERT_EQ(advances.size(), 255u);
    EXPECT_EQ(pfGLFont::PixelSize(12), 16);
    const int base = pixmap.AcquireFontLists("Times", 12);
    ASSERT_NE(base, 0);
    pixmap.SetCurrentFont(base);
    EXPECT_EQ(pixmap.GetCurrentFontSize(), 12);
    EXPECT_EQ(pixmap.GetFontHeight(), 16);

    struct Case {
        const char16_t* text;
        std::vector<int> codes;
    } cases[] = {
        {u"Tessaform", {'T', 'e', 's', 's', 'a', 'f', 'o', 'r', 'm'}},
        {u"\u00e9t\u00e9", {0xE9, 't', 0xE9}}, // Latin-1 codes, not UTF-8 bytes
        {u"\u20ac1", {'?', '1'}},              // nothing above 254
    };
    for (const Case& c : cases) {
        PrepareText(pixmap);
        pixmap.DrawString(c.text);
        GLfloat position[4] = {};
        glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
        int expected = 4;
        // The pen starts at 4 and each code adds its advance: advances of 9 and 7 would end at 20.
        for (int code : c.codes) expected += advances[static_cast<std::size_t>(code)];
        EXPECT_FLOAT_EQ(position[0], static_cast<float>(expected));
        ASSERT_TRUE(pixmap.SwapBuffers());
        const auto [first, last] = InkColumns(pixmap);
        EXPECT_GE(first, 4);
        EXPECT_LE(first, 4 + advances[static_cast<std::size_t>(c.codes[0])]);
        // Ink must reach the last glyph's cell: with an end of 60 and a last advance of 12, column
        // 48 or later.
        EXPECT_GT(last, expected - advances[static_cast<std::size_t>(c.codes.back())] - 1);
        EXPECT_LE(last, expected + 1);
    }
    EXPECT_TRUE(pixmap.ReleaseFontLists(base));
}

TEST(CoglFontTest, CachedStringDrawsTheBuiltInGlyphs) {
    TF_REQUIRE_GL();
    CqvglPixmap pixmap;
    ASSERT_TRUE(pixmap.Attach(40, 20, nullptr));
    ASSERT_TRUE(pixmap.MakeCurrent());
    const int index = pixmap.AddCachedString("AB");
    CoglStringCached* cached = pixmap.GetCachedString(index);
    ASSERT_NE(cached, nullptr);
    // A cached text matches whatever begins with it.
    EXPECT_TRUE(cached->Matches("ABC"));
    EXPECT_FALSE(cached->Matches("A"));
    EXPECT_FALSE(cached->Matches("AC"));
    PrepareText(pixmap);
    glCallList(cached->GetList());
    ASSERT_TRUE(pixmap.SwapBuffers());
    // Glyph rows from the bottom; the raster position is row 2 of the glyph.
    for (int g = 0; g < 2; ++g)
        for (int row = 0; row < 13; ++row)
            for (int bit = 0; bit < 8; ++bit) {
                // Bit 7 is the leftmost pixel. The second glyph starts 10 columns after the first,
                // at x = 14, and row 0 lies at y = 6.
                const bool lit = (CoglStringCached::kGlyphs[g == 0 ? 65 : 66][row] >> (7 - bit)) & 1;
                EXPECT_EQ(PixelAt(pixmap, 4 + 10 * g + bit, 8 - 2 + row).green > 128, lit) << g << " " << row;
            }
}
