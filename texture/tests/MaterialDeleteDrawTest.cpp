// A deleted textured material drawn again after its deletion is undone: the
// quad drawn through it off screen shows the texture's pixels once more.
#include "TextureCommandFixtures.h"

#include "scene/tests/SceneGLFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace txcmd;

// Red top left, green top right, blue bottom left, white bottom right.
Image* Quadrants() {
    auto* image = new Image(4, 4, true);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            (*image)[y][x] = y < 2 ? (x < 2 ? CqvColor(255, 0, 0) : CqvColor(0, 255, 0))
                                   : (x < 2 ? CqvColor(0, 0, 255) : CqvColor(255, 255, 255));
    return image;
}

class MaterialDeleteDraw : public SceneGLFixture {
protected:
    void SetUp() override {
        SceneGLFixture::SetUp();
        if (IsSkipped())
            return;
        context.SetUseAlpha(false);
        CsgDrawContext::SetTextureProxyScale(1.0);
    }

    // The view filled with one quad through the material.
    void DrawThrough(CsgMaterial& material) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        material.Begin(context);
        material.Apply(context);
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
    }
    bool ShowsQuadrants() {
        return Near(ReadPixel(25, 75), 255, 0, 0) && Near(ReadPixel(75, 75), 0, 255, 0) &&
               Near(ReadPixel(25, 25), 0, 0, 255) && Near(ReadPixel(75, 25), 255, 255, 255);
    }

    TextureDocument doc;
};

TEST_F(MaterialDeleteDraw, UndoneDeletionShowsTheTextureAgain) {
    CsgMesh* mesh = doc.AddMesh(MakeGrid(1, 1, true));
    auto* material = doc.AddTexturedMaterial(Quadrants());
    doc.Assign(material, mesh, 0, 1);
    material->SetColor(0xFFFFFF);
    material->SetTexture(TextureDocument::TextureOf(material));
    DrawThrough(*material);
    ASSERT_TRUE(ShowsQuadrants());

    CqvCollection<CsgMaterial*> doomed;
    doomed.Add(material);
    doc.kernel.DeleteMaterials(doomed);
    ASSERT_EQ(doc.kernel.FindEntity(material->GetId()), nullptr);
    doc.Undo();
    ASSERT_EQ(doc.kernel.FindEntity(material->GetId()), material);
    CqvCollection<CqvFace*> faces;
    EXPECT_EQ(doc.scene.GetFacesOfMaterial(material, faces), 1);
    DrawThrough(*material);
    EXPECT_TRUE(ShowsQuadrants());

    // Once more, after a redo and an undo.
    doc.Redo();
    doc.Undo();
    DrawThrough(*material);
    EXPECT_TRUE(ShowsQuadrants());
}

} // namespace
