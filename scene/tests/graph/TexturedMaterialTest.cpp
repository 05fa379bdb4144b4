/*
 * Draws a view-filling quad through a colour material that may carry a file texture, then checks
 * pixels, GL state and the port's texture cache. A texture gets its picture from SetImage or from
 * a path, and drawing acquires a cache entry in the current port, held by key until the image is
 * freed, replaced or released. DrawThrough runs Begin, Apply, the quad and End, and keeps the GL
 * state seen in between for the test to examine. The texture proxy scale is static, so it is reset
 * around each test.
 */
#include <filesystem>
#include <memory>
#include <string>

#include "image/files/CqvPNGSaver.h"
#include "gl/CoglListSpace.h"
#include "gl/CqvglPixmap.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/graph/PackedColor.h"
#include "SceneGLFixture.h"

namespace {

namespace fs = std::filesystem;
using Image = CsgFileTexture::Image;

// Four 2 x 2 quadrants: red top left, green top right, blue bottom left,
// white bottom right (rows from the top).
Image* Quadrants() {
    // The caller has to pass the image on: WritePng deletes what it is given, and tests that hand
    // one to SetImage do not delete it themselves.
    auto* image = new Image(4, 4, true);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            (*image)[y][x] = y < 2 ? (x < 2 ? CqvColor(255, 0, 0) : CqvColor(0, 255, 0))
                                   : (x < 2 ? CqvColor(0, 0, 255) : CqvColor(255, 255, 255));
    return image;
}

// A single colour makes the pixel read independent of filtering, scaling and the exact place
// sampled.
Image* Plain(int side, const CqvColor& colour) {
    auto* image = new Image(side, side, true);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            (*image)[y][x] = colour;
    return image;
}

class TexturedMaterial : public SceneGLFixture {
protected:
    void SetUp() override {
        SceneGLFixture::SetUp();
        // A skip in the base SetUp does not end this function by itself. Returning here leaves
        // folder empty, which TearDown checks before deleting.
        if (IsSkipped()) return;
        std::string pattern = (fs::temp_directory_path() / "textured-material-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, so it needs the string's
        // own buffer. The folder is recorded only once it exists.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        context.SetUseAlpha(false);
        CsgDrawContext::SetTextureProxyScale(1.0);
    }
    void TearDown() override {
        // The scale belongs to the class, not to a context, and would otherwise carry over into
        // the next test.
        CsgDrawContext::SetTextureProxyScale(1.0);
        if (!folder.empty()) fs::remove_all(folder);
    }

    CqvString WritePng(const std::string& name, Image* image) {
        // Takes ownership, so the image is gone when this returns. A failed save is reported, but
        // the path is returned all the same.
        std::unique_ptr<Image> owned(image);
        const fs::path path = folder / name;
        CqvPNGSaver saver;
        EXPECT_TRUE(saver.Save(*owned, CqvString(path.string())));
        return CqvString(path.string());
    }

    // The view filled with one quad through the material, lit from the
    // viewer by the default light 0 where lighting is on.
    void DrawThrough(CsgMaterial& material) {
        // With both matrices at identity, the corners at -1 and 1 are exactly the edges of the
        // view.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // A zero last component makes this a direction, not a position. GL transforms it by the
        // modelview matrix at the moment of the call, so the identity must already be loaded.
        const float towardsViewer[4] = {0, 0, 1, 0};
        glLightfv(GL_LIGHT0, GL_POSITION, towardsViewer);
        glEnable(GL_LIGHT0);
        material.Begin(context);
        material.Apply(context);
        // Read while the material is in force, before End, and before glBegin, since GL does not
        // allow these queries inside a primitive.
        lighting = Enabled(GL_LIGHTING);
        texturing = Enabled(GL_TEXTURE_2D);
        blending = Enabled(GL_BLEND);
        glGetFloatv(GL_CURRENT_COLOR, colour);
        // Facing the light squarely makes the diffuse factor 1, which gives the lit tests simple
        // numbers.
        glNormal3f(0, 0, 1);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(-1, -1);
        glTexCoord2f(1, 0);
        glVertex2f(1, -1);
        glTexCoord2f(1, 1);
        glVertex2f(1, 1);
        glTexCoord2f(0, 1);
        glVertex2f(-1, 1);
        glEnd();
        material.End(context);
        glDisable(GL_LIGHT0);
    }

    // Measures level 0 of whatever texture is bound, so the caller must bind the right one first.
    static int BoundWidth() {
        GLint width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        return width;
    }

    fs::path folder;
    bool lighting = false, texturing = false, blending = false;
    float colour[4] = {};
};

} // namespace

TEST_F(TexturedMaterial, ImageModulatedByTheColourAndAcquiredOnce) {
    CsgFileTexture texture;
    texture.SetImage(Quadrants());
    CsgTexturableColorMaterial material;
    // Only green is lowered, so only the green and white quadrants change: 255 * 128 / 255 = 128.
    material.SetColor(PackColor(255, 128, 255));
    material.SetTexture(&texture); // the colour set first stays, now modulating

    DrawThrough(material);
    EXPECT_FALSE(lighting);
    EXPECT_TRUE(texturing);
    // ReadPixel counts y upwards from the bottom, so (25, 75) is the top left quadrant, the
    // image's first rows.
    EXPECT_TRUE(Near(ReadPixel(25, 75), 255, 0, 0));
    EXPECT_TRUE(Near(ReadPixel(75, 75), 0, 128, 0));
    EXPECT_TRUE(Near(ReadPixel(25, 25), 0, 0, 255));
    EXPECT_TRUE(Near(ReadPixel(75, 25), 255, 128, 255));

    // Zero stands for no cache entry, so a drawn texture must have another value. It is saved
    // because freeing the image resets it.
    const std::uint32_t key = texture.GetCacheKey();
    ASSERT_NE(key, 0u);
    EXPECT_EQ(texture.GetPort(), &pixmap);
    ASSERT_TRUE(pixmap.HasTexture(key));
    const unsigned name = pixmap.FindTexture(key)->textureName;
    // A second draw must reuse the entry. Were a reference taken on each draw, refCount would be 2
    // and the single release below would leave the entry behind.
    DrawThrough(material);
    EXPECT_EQ(texture.GetCacheKey(), key);
    EXPECT_EQ(pixmap.FindTexture(key)->refCount, 1);
    EXPECT_EQ(pixmap.FindTexture(key)->textureName, name);
    EXPECT_EQ(pixmap.FindTexture(key)->envMode, GL_MODULATE);
    EXPECT_EQ(pixmap.FindTexture(key)->wrapMode, GL_REPEAT);

    // Freeing the image gives the cache entry back.
    texture.FreeImage();
    EXPECT_FALSE(pixmap.HasTexture(key));
    EXPECT_EQ(texture.GetPort(), nullptr);
    EXPECT_EQ(texture.GetCacheKey(), 0u);
}

TEST_F(TexturedMaterial, APortThatWentIsNotTouchedWhenTheImageIsFreed) {
    CsgFileTexture texture;
    texture.SetImage(Quadrants());
    {
        // A second view, closed while the texture stays.
        CqvglPixmap other;
        ASSERT_TRUE(other.Attach(16, 16, nullptr));
        ASSERT_TRUE(other.MakeCurrent());
        context.SetPort(&other);
        texture.Bind(context, GL_REPEAT, GL_LINEAR);
        // Set back before other is destroyed, so that the context does not keep a pointer to it;
        // the texture still does, and that is the case being tested.
        context.SetPort(&pixmap);
        ASSERT_EQ(texture.GetPort(), &other);
        EXPECT_TRUE(CoglPort::IsAlive(&other));
    }
    // The closed view was the current one, so GL needs a live context again before the image is
    // freed.
    ASSERT_TRUE(pixmap.MakeCurrent());
    texture.FreeImage();
    EXPECT_EQ(texture.GetPort(), nullptr);
    EXPECT_EQ(texture.GetCacheKey(), 0u);
    EXPECT_TRUE(CoglPort::IsAlive(&pixmap));
    EXPECT_FALSE(CoglPort::IsAlive(nullptr));
}

TEST_F(TexturedMaterial, NewImageShowsInsteadOfTheStaleFile) {
    CsgFileTexture texture;
    texture.SetPath(WritePng("red.png", Plain(8, CqvColor(255, 0, 0))));
    CsgTexturableColorMaterial material;
    material.SetTexture(&texture);
    DrawThrough(material);
    EXPECT_TRUE(Near(ReadPixel(50, 50), 255, 0, 0));
    const std::uint32_t fileKey = texture.GetCacheKey();

    texture.SetImage(Plain(8, CqvColor(0, 255, 0)));
    // The file's entry goes as soon as the new image is set, without waiting for a draw.
    EXPECT_FALSE(pixmap.HasTexture(fileKey));
    DrawThrough(material);
    EXPECT_TRUE(Near(ReadPixel(50, 50), 0, 255, 0));
    EXPECT_EQ(pixmap.FindTexture(texture.GetCacheKey())->refCount, 1);

    // Read again, the file is what shows.
    ASSERT_TRUE(texture.LoadImage());
    DrawThrough(material);
    EXPECT_TRUE(Near(ReadPixel(50, 50), 255, 0, 0));

    // Released from the drawing context's port.
    const std::uint32_t key = texture.GetCacheKey();
    ASSERT_TRUE(pixmap.HasTexture(key));
    texture.ReleaseFromContext(context);
    EXPECT_FALSE(pixmap.HasTexture(key));
    EXPECT_EQ(texture.GetCacheKey(), 0u);
}

TEST_F(TexturedMaterial, MissingFileDrawsTheColourUnlitUntextured) {
    CsgFileTexture texture;
    texture.SetPath(CqvString((folder / "missing.png").string()));
    CsgTexturableColorMaterial material;
    material.SetColor(PackColor(100, 50, 25));
    material.SetTexture(&texture);
    DrawThrough(material);
    EXPECT_FALSE(lighting);
    EXPECT_FALSE(texturing);
    // The exact colour also proves that no light was applied: lit, it would be 120, 60, 30.
    EXPECT_TRUE(Near(ReadPixel(50, 50), 100, 50, 25));
    EXPECT_EQ(texture.GetCacheKey(), 0u);
    // A failed load must not leave an empty entry in the cache.
    EXPECT_TRUE(pixmap.GetListSpace()->textures.empty());
}

TEST_F(TexturedMaterial, HiddenTexturesAndNewMaterialsDrawLit) {
    CsgFileTexture texture;
    texture.SetImage(Plain(4, CqvColor(0, 255, 0)));
    CsgTexturableColorMaterial textured, plain, fresh;
    textured.SetColor(PackColor(100, 50, 25));
    textured.SetTexture(&texture);
    plain.SetColor(PackColor(100, 50, 25));

    // Lit by light 0 straight on: the colour times ambient 0.2 plus diffuse 1.
    context.SetDrawTextures(false);
    // With textures hidden, the textured material has to match the plain one in state and pixel.
    for (CsgTexturableColorMaterial* m : {&textured, &plain}) {
        DrawThrough(*m);
        EXPECT_TRUE(lighting);
        EXPECT_FALSE(texturing);
        EXPECT_TRUE(Near(ReadPixel(50, 50), 120, 60, 30));
    }
    EXPECT_EQ(texture.GetCacheKey(), 0u); // nothing bound while hidden

    // This material was never given a colour and must come out as opaque white.
    DrawThrough(fresh);
    EXPECT_TRUE(lighting);
    EXPECT_FALSE(texturing);
    EXPECT_FALSE(blending);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(colour[i], 1.0f);
}

TEST_F(TexturedMaterial, TransparencyAndAlphaLevel) {
    CsgFileTexture texture;
    texture.SetImage(Plain(4, CqvColor(255, 255, 255)));
    // The alpha level as a fraction times the opacity left by a transparency of 0.25: 0.784 * 0.75
    // is about 0.588.
    const float alpha = 200.0f / 255.0f * 0.75f;
    struct Case {
        bool textured;
        int drawingMode;
        bool useAlpha;
        float alpha;
        bool blend;
    } cases[] = {
        {false, 2, true, alpha, true}, {true, 2, true, alpha, true},
        // The option alone, in the solid mode: only untextured colours take it.
        {false, 1, true, alpha, false}, {true, 1, true, 1.0f, false},
        {false, 2, false, 1.0f, false}, {true, 2, false, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.textured ? "textured" : "untextured") + " mode " +
                     std::to_string(c.drawingMode) + (c.useAlpha ? " alpha on" : " alpha off"));
        CsgTexturableColorMaterial material;
        material.SetColor(PackColor(200, 100, 50));
        if (c.textured) material.SetTexture(&texture);
        material.SetTransparency(0.25);
        context.SetAlphaLevel(200);
        context.SetUseAlpha(c.useAlpha);
        context.SetDrawingMode(c.drawingMode, false);
        DrawThrough(material);
        EXPECT_NEAR(colour[3], c.alpha, 1e-6);
        EXPECT_EQ(blending, c.blend);
        // For red, 200 * 0.588 = 117.6, and adding 0.5 before the cast rounds it to 118; green
        // gives 59 and blue 29.
        if (c.textured && c.blend) { // white texture, unlit, blended over black
            EXPECT_TRUE(Near(ReadPixel(50, 50), static_cast<int>(200 * alpha + 0.5f),
                             static_cast<int>(100 * alpha + 0.5f), static_cast<int>(50 * alpha + 0.5f)));
        }
    }
}

TEST_F(TexturedMaterial, ProxyScaleSetsTheUploadedSize) {
    CsgFileTexture texture;
    texture.SetPath(WritePng("plain.png", Plain(64, CqvColor(10, 200, 30))));
    CsgTexturableColorMaterial material;
    material.SetTexture(&texture);
    // Width is 64 times the scale. Going from 16 up to 64 shows that each upload starts from the
    // full image, not from the reduced one before it.
    struct Case {
        double scale;
        int width;
    } cases[] = {{0.25, 16}, {1.0, 64}, {0.5, 32}};
    for (const Case& c : cases) {
        CsgDrawContext::SetTextureProxyScale(c.scale);
        texture.SetNeedsUpload(true); // as the application does when the preference changes
        DrawThrough(material);
        // Bound explicitly, so that the width does not depend on what End leaves bound.
        glBindTexture(GL_TEXTURE_2D, pixmap.FindTexture(texture.GetCacheKey())->textureName);
        EXPECT_EQ(BoundWidth(), c.width) << c.scale;
        EXPECT_TRUE(Near(ReadPixel(50, 50), 10, 200, 30));
        // Uploading again replaces the entry; it does not add one for each scale.
        EXPECT_EQ(pixmap.GetListSpace()->textures.size(), 1u);
    }
}

TEST_F(TexturedMaterial, TextureTheCacheCannotBindLeavesTexturingOff) {
    // Two materials of one run: the second one's file went away after its
    // image was read, so the cache cannot upload it.
    CsgFileTexture red, gone;
    red.SetImage(Plain(4, CqvColor(255, 0, 0)));
    gone.SetPath(WritePng("gone.png", Plain(4, CqvColor(0, 0, 255))));
    // Makes the texture read its image while the file still exists; the order of this and the
    // removal sets up the case.
    ASSERT_NE(gone.GetImage(), nullptr);
    fs::remove(folder / "gone.png");
    CsgTexturableColorMaterial first, second;
    first.SetTexture(&red);
    second.SetColor(PackColor(100, 50, 25));
    second.SetTexture(&gone);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Begin and End are called once for both materials, so DrawThrough, which wraps each material
    // in its own pair, cannot be used here.
    first.Begin(context);
    first.Apply(context);
    // Must switch off the texturing that the first material turned on. Otherwise the quad would
    // sample the red texture and come out as (100, 0, 0).
    second.Apply(context);
    EXPECT_FALSE(Enabled(GL_TEXTURE_2D));
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    first.End(context);
    EXPECT_TRUE(Near(ReadPixel(50, 50), 100, 50, 25)); // not the first material's red
}
