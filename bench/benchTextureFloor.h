// What the texture benchmarks share: one patch's colour gathering, the
// extraction command in its undo group, the images of a document's texture
// materials, and the floor's read of every pixel of decoded photographs.
#pragma once

#include "database/document/CqvDatabase.h"
#include "database/shots/CqvShot.h"
#include "image/model/CqvImageT.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/kernel/CtxExtractTextureData.h"
#include "texture/CqvTextureExtractor.h"
#include "texture/CqvTxFace2D.h"
#include "texture/CqvTxUVPatch.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace benchtexture {

// The texture of a laid-out patch of width x height texels, gathered in the
// shot mode (visibility may be null).
inline std::unique_ptr<CqvImageT<CqvColor>> GatherPatch(CqvTxUVPatch& patch,
                                                        const CqvCollection<CqvTxShot_Itf*>& shots,
                                                        CqvTxVisibility_Itf* visibility, int width,
                                                        int height, int mode) {
    CqvCollection<CqvTxFace3D_Itf*> faces;
    for (int i = 0; i < patch.Faces().GetCount(); ++i)
        faces.Add(patch.Faces()[i]);
    CqvTextureExtractor extractor;
    extractor.SetShots(shots);
    extractor.SetFaces(faces);
    extractor.SetVisibility(visibility);
    extractor.SetSize(width, height);
    extractor.SetShotMode(mode);
    if (mode == 2)
        extractor.ExtractPerTexel();
    else
        extractor.ExtractBlended();
    return std::unique_ptr<CqvImageT<CqvColor>>(extractor.GetImage());
}

// "Extract Texture" as the command runs it: its own group around the
// estimate and the kernel's run, ended or aborted by the result.
inline std::int32_t ExtractInGroup(CsgKernel& kernel, CtxExtractTextureData& data) {
    kernel.BeginActionGroup("Extract Texture");
    kernel.EstimateTextureExtraction(data, nullptr);
    const std::int32_t result = kernel.ExtractTexture(data);
    if (result == 1)
        kernel.EndActionGroup();
    else
        kernel.AbortActionGroup();
    return result;
}

// The images of the database's texture materials, in entity order.
inline std::vector<const CqvImageT<CqvColor>*> MaterialTextures(CqvDatabase& database) {
    std::vector<const CqvImageT<CqvColor>*> out;
    CqvMapIterator<CqvEntity*> it = database.GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next())
        if (auto* material = dynamic_cast<CsgTexturableColorMaterial*>(it.GetCurrent()))
            if (auto* texture = dynamic_cast<CsgFileTexture*>(material->GetTexturableColor().GetTexture()))
                if (texture->GetImage() != nullptr)
                    out.push_back(texture->GetImage());
    return out;
}

// Every pixel of each shot's decoded RGBA photograph read once; their sum.
template <class Shots> std::uint64_t ReadEveryPixel(const Shots& shots) {
    std::uint64_t sum = 0;
    for (const auto& shot : shots) {
        const auto* image = dynamic_cast<const CqvImageT<CqvRGBA>*>(shot->GetImage(-1));
        if (image == nullptr)
            continue;
        for (int row = 0; row < image->GetHeight(); ++row) {
            const CqvRGBA* pixels = (*image)[row];
            for (int c = 0; c < image->GetWidth(); ++c)
                sum += pixels[c].red + pixels[c].green + pixels[c].blue;
        }
    }
    return sum;
}

} // namespace benchtexture
