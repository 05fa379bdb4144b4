// A texture file belongs to the material that asked for it: a material freed
// for good leaves its file name to nobody, even to a new material that the
// allocator places at the same address under the same name.
#include "ExtractionCommandFixtures.h"

#include "kernel/kernels/CqvKernel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace txcmd;

namespace {

CsgTexturableColorMaterial* NamedMaterial(ExtractionDocument& d, const std::string& name, unsigned char shade) {
    auto* texture = new CsgFileTexture;
    auto* image = new CsgFileTexture::Image(4, 2, true);
    *image = CqvColor(shade, 20, 30);
    texture->SetImage(image);
    d.doc.kernel.InsertEntity(texture, false, false, -1);
    auto* material = new CsgTexturableColorMaterial;
    material->SetTexture(texture);
    d.doc.kernel.InsertEntity(material, false, false, -1);
    material->SetName(CqvString(name));
    return material;
}

TEST(KernelTextureFileOwners, ANewMaterialAtAFreedOnesAddressGetsAFileOfItsOwn) {
    ExtractionDocument d;
    CsgTexturableColorMaterial* gone = NamedMaterial(d, "Box_TX", 10);
    ASSERT_TRUE(d.Kernel().SaveTextureImage(gone));
    const std::string gonePath = d.Kernel().GetTextureFilePath(gone).ToCharString();
    const std::string goneBytes = ReadBytes(gonePath);
    ASSERT_FALSE(goneBytes.empty());
    const void* freedAddress = gone;

    // Deleted, and the deletion dropped from the history: freed for good.
    d.Kernel().DeleteObject(gone->GetId());
    d.doc.main.ClearUndoHistory();

    CsgTexturableColorMaterial* reused = nullptr;
    for (int i = 0; i < 32 && reused == nullptr; ++i) {
        CsgTexturableColorMaterial* material = NamedMaterial(d, "Box_TX", 200);
        if (static_cast<const void*>(material) == freedAddress)
            reused = material;
    }
    if (reused == nullptr)
        GTEST_SKIP() << "the allocator gave the freed address to no new material";

    // Never given a path: deleting its file leaves the other one alone.
    d.Kernel().DeleteTextureFile(reused);
    EXPECT_EQ(ReadBytes(gonePath), goneBytes);
    const std::string path = d.Kernel().GetTextureFilePath(reused).ToCharString();
    EXPECT_NE(path, gonePath);
    ASSERT_TRUE(d.Kernel().SaveTextureImage(reused));
    EXPECT_EQ(ReadBytes(gonePath), goneBytes);
    EXPECT_NE(ReadBytes(path), goneBytes);
    // Asked again, the same path.
    EXPECT_EQ(std::string(d.Kernel().GetTextureFilePath(reused).ToCharString()), path);
}

} // namespace
