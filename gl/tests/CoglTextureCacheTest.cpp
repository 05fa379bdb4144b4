/*
 * Checks the texture cache through an off-screen port: key numbering, upload sizes, refused input,
 * use counts and purging, sharing between contexts, new uploads by display size, and the state and
 * pixels that a bind produces. The fixture attaches a new 16 x 16 port for a test and makes it
 * current, so the test starts with an empty list space and finds no keys of earlier tests. The
 * usual path is to acquire a key, bind it or look into its entry, then release it.
 */
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "image/files/CqvImageFloat.h"
#include "image/model/CqvRGBA.h"
#include "gl/CoglListSpace.h"
#include "support/GLTestUtil.h"

namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the tests need no check of
        // their own.
        if (!CpfGLDevice::IsAvailable()) GTEST_SKIP() << "no EGL display with desktop OpenGL here";
        ASSERT_TRUE(port.Attach(16, 16, nullptr));
        ASSERT_TRUE(port.MakeCurrent());
    }
    // The size of the texture object bound now, as OpenGL holds it.
    static std::pair<int, int> BoundSize() {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        return {w, h};
    }
    CqvglPixmap port;
};

} // namespace

TEST_F(TextureCacheTest, NewKeysFillTheCacheRangeFromItsStart) {
    // Asking for a key does not reserve it: the next acquire gets the same one.
    EXPECT_EQ(port.NewTextureKey(), 0xFF000000u);
    CqvImageT<CqvColor> image(2, 2, true);
    EXPECT_EQ(port.AcquireTextureFromImage(&image, 0, true), 0xFF000000u);
    EXPECT_EQ(port.AcquireTextureFromImage(&image, 0, true), 0xFF000001u);
    // A caller's own key below the range leaves the range's numbering alone.
    EXPECT_EQ(port.AcquireTextureFromImage(&image, 7, true), 7u);
    EXPECT_EQ(port.NewTextureKey(), 0xFF000002u);
    // With the last key taken, the first gap from the range's start.
    auto& textures = port.GetListSpace()->textures;
    textures[0xFFFFFFFFu] = std::make_unique<CoglTextureEntry>();
    // With 0xFF000000 and 0xFF000001 taken, the search from the start stops at 0xFF000002.
    EXPECT_EQ(port.NewTextureKey(), 0xFF000002u);
    textures.erase(0xFFFFFFFFu);
    textures.erase(0xFF000000u);
    textures.erase(0xFF000001u);
    textures.erase(7u);
}

TEST_F(TextureCacheTest, UploadPicksTheNearestPowerOfTwoSize) {
    // An image size and the texture size expected for it. 300 lies 44 above 256 but 212 below 512,
    // so it becomes 256.
    struct Case {
        int w, h, expectW, expectH;
    } cases[] = {
        {300, 300, 256, 256},
        {100, 1000, 128, 1024}, // absolute errors: 28 + 24 beats 36 + 24
        {513, 1000, 512, 1024}, // signed errors would cancel and give 1024 x 512
        {1, 100, 1, 128},       // the halved width of 0 is no candidate
        {1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        CqvImageT<CqvColor> image(c.w, c.h, true);
        const std::uint32_t key = port.AcquireTextureFromImage(&image, 0, true);
        ASSERT_NE(key, 0u) << c.w << "x" << c.h;
        CoglTextureEntry* entry = port.FindTexture(key);
        glBindTexture(GL_TEXTURE_2D, entry->textureName);
        EXPECT_EQ(BoundSize(), std::make_pair(c.expectW, c.expectH)) << c.w << "x" << c.h;
        // Three bytes a pixel at the uploaded size, not the image's: 300 x 300 counts as 256 * 256
        // * 3 = 196608.
        EXPECT_EQ(entry->bytes, c.expectW * c.expectH * 3);
        EXPECT_EQ(entry->sScale, 1.0);
        EXPECT_TRUE(port.ReleaseTexture(key));
    }
}

TEST_F(TextureCacheTest, RefusesUnsupportedPixels) {
    CqvImageFloat floats(4, 4, true);
    EXPECT_EQ(port.AcquireTextureFromImage(&floats, 0, true), 0u);
    EXPECT_EQ(port.AcquireTexture(0, nullptr, CqvString(), true), 0u);
    EXPECT_TRUE(port.GetListSpace()->textures.empty());
    EXPECT_FALSE(port.BindTexture(12345, 0, GL_REPLACE, GL_REPEAT, GL_NEAREST));
    EXPECT_FALSE(port.ReleaseTexture(12345));
}

TEST_F(TextureCacheTest, CountsUsersAndPurgesOnlyPurgeableEntries) {
    CqvImageT<CqvColor> image(4, 4, true);
    const std::uint32_t key = port.AcquireTextureFromImage(&image, 0, true);
    EXPECT_EQ(port.AcquireTextureFromImage(nullptr, key, true), key); // a second user
    const unsigned name = port.FindTexture(key)->textureName;
    // The count goes from 2 to 1 and the texture object stays; the next release brings it to 0 and
    // deletes the object.
    EXPECT_TRUE(port.ReleaseTexture(key));
    EXPECT_TRUE(glIsTexture(name));
    EXPECT_TRUE(port.ReleaseTexture(key));
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_FALSE(port.HasTexture(key));

    const std::uint32_t scene = port.AcquireTextureFromImage(&image, 0, true);
    const std::uint32_t plane = port.AcquireTextureFromImage(&image, 0, false);
    port.AcquireTextureFromImage(&image, scene, true);
    // The purge goes by the purgeable flag, not by the count: scene is dropped although it has two
    // users, and plane stays.
    port.PurgeTextures();
    EXPECT_FALSE(port.HasTexture(scene));
    EXPECT_TRUE(port.HasTexture(plane));
    port.ReleaseTexture(plane);
}

TEST_F(TextureCacheTest, SharedByNameWithContextsOfTheListSpace) {
    CqvglPort::ContextClassParams params;
    // Only the list space is shared: shareContext stays false, so the two pixmaps get contexts of
    // their own.
    params.listSpaceName = "TextureCacheTestSpace";
    ASSERT_TRUE(CqvglPort::RegisterContextClass("TextureCacheTestClass", params));
    CqvglPixmap first, second;
    ASSERT_TRUE(first.Attach(4, 4, "TextureCacheTestClass"));
    ASSERT_TRUE(second.Attach(4, 4, "TextureCacheTestClass"));
    ASSERT_TRUE(first.MakeCurrent());
    CqvImageT<CqvColor> image(8, 8, true);
    const std::uint32_t key = first.AcquireTextureFromImage(&image, 0, true);
    ASSERT_TRUE(second.MakeCurrent());
    ASSERT_TRUE(second.HasTexture(key));
    EXPECT_TRUE(glIsTexture(second.FindTexture(key)->textureName));
    // The entry has one user in the whole list space, so a release through the second port removes
    // it for the first as well.
    EXPECT_TRUE(second.ReleaseTexture(key));
    EXPECT_FALSE(first.HasTexture(key));
    // Both detach before the class is unregistered, so that their contexts can still be taken out
    // of it.
    first.Detach();
    second.Detach();
    CqvglPort::UnregisterContextClass("TextureCacheTestClass");
}

TEST_F(TextureCacheTest, FileTextureFollowsItsDisplaySize) {
    const auto path = std::filesystem::temp_directory_path() / "tf-texture-cache-1024.ppm";
    {
        // The enclosing braces close and flush the file before it is loaded.
        std::ofstream out(path, std::ios::binary);
        out << "P6\n1024 1024\n255\n";
        std::string pixels(1024 * 1024 * 3, '\x80');
        out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    }
    const std::uint32_t key = port.AcquireTextureFromFile(path.c_str(), 0, true);
    ASSERT_NE(key, 0u);
    EXPECT_EQ(port.FindTexture(key)->textureName, 0u); // nothing uploaded before the first bind
    struct Step {
        // The expected edge length after the bind, and the sizeLimit stored with it. A display
        // size of 200 gives 256 and stores 256; sizes of 1024 and more, and 0, give the full 1024
        // and store 0.
        int displaySize, expect, limit;
    } steps[] = {{200, 256, 256}, {2000, 1024, 0}, {1024, 1024, 0}, {0, 1024, 0}, {1, 1, 1}};
    for (const Step& s : steps) {
        ASSERT_TRUE(port.BindTexture(key, s.displaySize, GL_MODULATE, GL_REPEAT, GL_LINEAR)) << s.displaySize;
        EXPECT_EQ(BoundSize(), std::make_pair(s.expect, s.expect)) << s.displaySize;
        EXPECT_EQ(port.FindTexture(key)->sizeLimit, s.limit);
        EXPECT_EQ(port.FindTexture(key)->fullSize, 1024);
    }
    std::filesystem::remove(path);
    // A file that is gone fails the next upload.
    ASSERT_TRUE(port.BindTexture(key, 1, GL_MODULATE, GL_REPEAT, GL_LINEAR));
    // At size 1 the texture already fitted, so the bind above did without the file; 300 needs a
    // larger upload and so the file itself.
    EXPECT_FALSE(port.BindTexture(key, 300, GL_MODULATE, GL_REPEAT, GL_LINEAR));
    port.ReleaseTexture(key);
}

TEST_F(TextureCacheTest, BindSetsParametersAndBorderClamp) {
    CqvImageT<CqvColor> image(2, 2, true);
    const std::uint32_t key = port.AcquireTextureFromImage(&image, 0, true);
    // Making the port current has looked at the extensions already.
    const bool border = port.HasExtension("GL_ARB_texture_border_clamp");
    EXPECT_EQ(port.HasBorderClamp(), border);
    // GL_CLAMP turns into GL_CLAMP_TO_BORDER where the extension exists and stays as it is
    // elsewhere.
    ASSERT_TRUE(port.BindTexture(key, 64, GL_DECAL, GL_CLAMP, GL_NEAREST));
    GLint wrap = 0, filter = 0, env = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    EXPECT_EQ(wrap, border ? GL_CLAMP_TO_BORDER : GL_CLAMP);
    EXPECT_EQ(filter, GL_NEAREST);
    EXPECT_EQ(env, GL_DECAL);
    EXPECT_EQ(port.FindTexture(key)->sizeLimit, 0); // an image's texture is never re-uploaded
    port.ReleaseTexture(key);
}

TEST_F(TextureCacheTest, TexturedQuadShowsItsImageUpright) {
    // Red over green on the left, blue over white on the right.
    CqvImageT<CqvColor> image(2, 2, true);
    image[0][0] = CqvColor(255, 0, 0);
    image[0][1] = CqvColor(0, 0, 255);
    image[1][0] = CqvColor(0, 255, 0);
    image[1][1] = CqvColor(255, 255, 255);
    const std::uint32_t key = port.AcquireTextureFromImage(&image, 0, true);
    // GL_REPLACE keeps the current colour out and GL_NEAREST keeps the texels from blending, so
    // the image's own colours can be expected.
    ASSERT_TRUE(port.BindTexture(key, 0, GL_REPLACE, GL_CLAMP_TO_EDGE, GL_NEAREST));
    glViewport(0, 0, 16, 16);
    // With the default matrices the quad fills the viewport, and each texel covers 8 x 8 pixels.
    // Texture coordinate t = 0, at the bottom, shows image row 1.
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex2f(-1, -1);
    glTexCoord2f(1, 0), glVertex2f(1, -1);
    glTexCoord2f(1, 1), glVertex2f(1, 1);
    glTexCoord2f(0, 1), glVertex2f(-1, 1);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    ASSERT_TRUE(port.SwapBuffers());
    // Pixel rows count from the bottom, so y = 12 lies in the upper half, where row 0 of the image
    // belongs.
    EXPECT_TRUE(Near(PixelAt(port, 3, 12), 255, 0, 0));
    EXPECT_TRUE(Near(PixelAt(port, 12, 12), 0, 0, 255));
    EXPECT_TRUE(Near(PixelAt(port, 3, 3), 0, 255, 0));
    EXPECT_TRUE(Near(PixelAt(port, 12, 3), 255, 255, 255));
    port.ReleaseTexture(key);
}
