// The scene kernel's values of a textured material: texture commands shown,
// reload offered only for the material's own extracted file, image size
// texts, preview, and the mapping editor's lists.
#include "TextureCommandFixtures.h"

#include "kernel/data/CqvDataControl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using txcmd::TextureDocument;

CqvDataControl Get(TextureDocument& doc, std::int32_t id) {
    CqvDataControl request;
    request.Init(id);
    doc.kernel.GetValue(request);
    return request;
}

TEST(MaterialValues, ATexturedMaterialShowsItsTextureAndMapping) {
    TextureDocument doc;
    CsgTexturableColorMaterial* material = doc.AddTexturedMaterial(txcmd::Pattern(8, 6), "Wall");
    CsgMesh* mesh = doc.AddMesh(txcmd::MakeGrid(2, 1, false), "Facade");
    const int first = doc.Assign(material, mesh, 0, 1);
    const int second = doc.Assign(material, mesh, 1, 2);
    doc.Database().AddToSelection(material->GetId());

    EXPECT_FALSE(Get(doc, 15000505).IsVisible());
    EXPECT_TRUE(Get(doc, 15000507).IsVisible());
    EXPECT_TRUE(Get(doc, 15000507).IsEnabled());
    EXPECT_EQ(Get(doc, 15000509).GetString(), CqvString("Width: 8"));
    EXPECT_EQ(Get(doc, 15000510).GetString(), CqvString("Height: 6"));
    EXPECT_TRUE(Get(doc, 15000511).IsVisible());
    EXPECT_EQ(Get(doc, 15000511).GetInt(), material->GetId());

    // Reload is offered for the material's own extracted file only.
    EXPECT_FALSE(Get(doc, 15000508).IsEnabled());
    ASSERT_TRUE(doc.kernel.SaveTextureImage(material));
    EXPECT_TRUE(Get(doc, 15000508).IsEnabled());
    TextureDocument::TextureOf(material)->SetPath("/elsewhere/wall.png");
    EXPECT_FALSE(Get(doc, 15000508).IsEnabled());

    CqvDataControl meshes = Get(doc, 15000513);
    ASSERT_EQ(meshes.GetItemCount(), 1);
    CqvDataControl groups = Get(doc, 15000515);
    ASSERT_EQ(groups.GetItemCount(), 2);

    // Choosing a face group makes it the scene's current one, and the
    // current one is what the choice answers.
    CqvDataControl choose;
    choose.Init(15000514);
    choose.SetPointer(reinterpret_cast<void*>(static_cast<std::intptr_t>(second)));
    doc.kernel.SetValue(choose);
    EXPECT_EQ(doc.scene.GetHighlightedFaceGroup(), second);
    doc.scene.SetHighlightedFaceGroup(first);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(Get(doc, 15000514).GetPointer()), first);
}

} // namespace
