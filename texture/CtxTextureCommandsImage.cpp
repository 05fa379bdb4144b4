// Texture image changes and the texture coordinates that follow them.
#include "texture/CtxTextureCommands.h"

#include "database/document/CqvDatabase.h"
#include "image/files/CqvImageLoader.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvUV.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "texture/CtxFlipTextureAction.h"
#include "texture/CtxReloadTextureAction.h"
#include "texture/CtxRotateTextureAction.h"
#include "texture/CtxScaleTextureAction.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>

namespace {

// Larger results than this are refused rather than allocated.
constexpr double kMaxScaledPixels = double(1 << 26);

// Null for a null material, another material type or a texture that is not a file texture; the
// commands below then do nothing.
CsgFileTexture* FileTextureOf(CsgMaterial* material) {
    auto* user = dynamic_cast<CsgTexturableColorMaterial*>(material);
    return user != nullptr ? dynamic_cast<CsgFileTexture*>(user->GetTexturableColor().GetTexture()) : nullptr;
}

// Takes over the image: one that is not a colour image is deleted here, so the caller owns either
// the returned image or nothing. Null passes through as null.
CtxTextureCommands::Image* AsColourImage(CqvImage* image) {
    auto* colour = dynamic_cast<CtxTextureCommands::Image*>(image);
    if (colour == nullptr)
        delete image;
    return colour;
}

// A source bound of a window: the quotient truncated toward zero, within
// [0, last]. The comparisons come first so that no huge quotient is cast.
int WindowBound(int index, float factor, int last) {
    const float q = static_cast<float>(index) / factor;
    // Covers index -1 of the first row or column, and NaN as well, since the comparison is
    // negated.
    if (!(q > 0.0f))
        return 0;
    if (q >= static_cast<float>(last))
        return last;
    return static_cast<int>(q);
}

// The mean of the pixels of the window that are not black; black when all are.
CqvColor WindowMean(const CtxTextureCommands::Image& image, int c0, int c1, int r0, int r1) {
    // 64-bit sums, because 32 bits would overflow after about 16.8 million full-bright pixels.
    std::uint64_t red = 0, green = 0, blue = 0, count = 0;
    for (int r = r0; r <= r1; ++r) {
        const CqvColor* row = image[r];
        for (int c = c0; c <= c1; ++c) {
            const CqvColor& p = row[c];
            // Black counts as empty. A window of three black pixels and one of (100, 50, 0) gives
            // (100, 50, 0), not a quarter of it, so black areas do not darken the colours beside
            // them.
            if (p.red == 0 && p.green == 0 && p.blue == 0)
                continue;
            red += p.red;
            green += p.green;
            blue += p.blue;
            ++count;
        }
    }
    if (count == 0)
        return CqvColor(0, 0, 0);
    return CqvColor(static_cast<unsigned char>(red / count), static_cast<unsigned char>(green / count),
                    static_cast<unsigned char>(blue / count));
}

// Each texture coordinate record of the material's faces changed once, also
// when several corners share it, so seams between faces are kept.
template <class Change> void ChangeMaterialMapping(CsgScene* scene, CsgMaterial* material, Change change) {
    if (scene == nullptr || material == nullptr)
        return;
    CqvCollection<CsgMesh*> meshes = scene->GetMeshesUsingMaterial(material);
    CqvCollection<CqvHalfEdge*> loop;
    for (int m = 0; m < meshes.GetCount(); ++m) {
        CsgMesh* mesh = meshes[m];
        CqvCollection<CqvFace*> faces;
        scene->GetMeshFacesOfMaterial(mesh, material, faces);
        // Without this set a record shared by two faces would be changed twice: a flip would take
        // u from 0.25 to 0.75 and back to 0.25, leaving it wrong for the flipped image.
        std::unordered_set<CqvUV*> done;
        done.reserve(static_cast<std::size_t>(faces.GetCount()) * 2);
        for (int f = 0; f < faces.GetCount(); ++f) {
            loop.Clear();
            faces[f]->GetHalfEdges(loop);
            for (int k = 0; k < loop.GetCount(); ++k) {
                CqvUV* record = loop[k]->GetCurrentUV();
                if (record != nullptr && done.insert(record).second)
                    change(*record);
            }
            // Called for every face, even one whose records were all changed through its
            // neighbours, because its cache still holds the old coordinates. By this point all
            // records of this face have been changed.
            faces[f]->UpdateUVCache();
        }
        mesh->SetGeometryChanged();
    }
}

} // namespace

void CtxTextureCommands::ReloadTexture(CsgMaterial* material) {
    if (FileTextureOf(material) != nullptr)
        m_kernel.PerformAction(new CtxReloadTextureAction(material), false);
}

// The factor is not checked here; ScaleImage refuses factors that are zero, negative or not
// finite.
void CtxTextureCommands::ScaleTexture(float factor, CsgMaterial* material) {
    if (FileTextureOf(material) != nullptr)
        m_kernel.PerformAction(new CtxScaleTextureAction(factor, material), false);
}

void CtxTextureCommands::RotateTexture(CsgMaterial* material, bool left) {
    if (FileTextureOf(material) == nullptr)
        return;
    m_kernel.PerformAction(new CtxRotateTextureAction(material, left ? 1 : 0), false);
    material->SetNeedsRebuild(true);
}

void CtxTextureCommands::FlipTexture(CsgMaterial* material, bool rows) {
    if (FileTextureOf(material) == nullptr)
        return;
    m_kernel.PerformAction(new CtxFlipTextureAction(material, rows ? 1 : 0), false);
    material->SetNeedsRebuild(true);
}

// Puts the scaling of all materials into one action group. Materials without a file texture are
// skipped by ScaleTexture.
void CtxTextureCommands::ResizeAllTextures(float factor) {
    m_kernel.BeginActionGroup("Resize All Textures");
    if (CqvDatabase* database = m_kernel.GetDatabase()) {
        // Listed first: the actions must not meet a database changing under the walk.
        CqvCollection<CsgMaterial*> materials;
        CqvMapIterator<CqvEntity*> it = database->GetEntityIterator();
        for (it.First(); !it.IsDone(); it.Next())
            if (auto* material = dynamic_cast<CsgTexturableColorMaterial*>(it.GetCurrent()))
                materials.Add(material);
        for (int i = 0; i < materials.GetCount(); ++i)
            ScaleTexture(factor, materials[i]);
    }
    m_kernel.EndActionGroup();
}

// Reads the file again from the texture's path and leaves the texture itself as it is. Returns
// null when there is no path or the file does not give a colour image; otherwise the caller owns
// the result.
CtxTextureCommands::Image* CtxTextureCommands::LoadTextureImage(CsgFileTexture& texture) {
    const CqvString path = texture.GetPath();
    if (path.IsEmpty())
        return nullptr;
    CqvImageLoader loader;
    return AsColourImage(loader.Load(path));
}

// Makes a new image the caller owns and leaves the source unchanged. Null means a bad size or
// factor, a result that is too large, or an image that could not be made.
CtxTextureCommands::Image* CtxTextureCommands::ScaleImage(const CtxTextureCommands::Image& image, float factor) {
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    if (width <= 0 || height <= 0 || !std::isfinite(factor) || factor <= 0.0f)
        return nullptr;
    // In single precision, as the factor is given: 300 x 0.01 makes 3.
    const float scaledWidth = std::trunc(static_cast<float>(width) * factor);
    const float scaledHeight = std::trunc(static_cast<float>(height) * factor);
    // Computed in double and before the casts below, as a huge side does not fit an int. The limit
    // is 67108864 pixels, so 8192 x 8192 still passes.
    if (std::max(1.0, double(scaledWidth)) * std::max(1.0, double(scaledHeight)) > kMaxScaledPixels)
        return nullptr;
    // A side the factor makes 0 keeps one pixel, whose window then spans the
    // whole side, rather than leaving the texture black.
    const int newWidth = std::max(1, static_cast<int>(scaledWidth));
    const int newHeight = std::max(1, static_cast<int>(scaledHeight));
    auto result = std::make_unique<Image>(newWidth, newHeight, true);
    if (result->IsNull())
        return nullptr;
    for (int y = 0; y < newHeight; ++y) {
        const int k = y + 1;
        // The window of row y runs from (y - 1) / factor to (y + 1) / factor, both ends included.
        // At factor 0.5 and height 10, row 3 averages source rows 4 to 8, and row 4 rows 6 to 9,
        // its upper bound of 10 being cut. Neighbouring windows overlap, which smooths the result.
        const int r0 = WindowBound(k - 2, factor, height - 1);
        const int r1 = WindowBound(k, factor, height - 1);
        CqvColor* row = (*result)[y];
        for (int x = 0; x < newWidth; ++x) {
            const int i = x + 1;
            row[x] = WindowMean(image, WindowBound(i - 2, factor, width - 1), WindowBound(i, factor, width - 1),
                                r0, r1);
        }
    }
    return result.release();
}

// Returns a new image the caller owns, or null. The coordinates must be turned the same way with
// RotateMaterialMapping, or faces show the wrong part of the image.
CtxTextureCommands::Image* CtxTextureCommands::RotateImage(const CtxTextureCommands::Image& image, bool left) {
    if (image.IsNull())
        return nullptr;
    return AsColourImage(left ? image.TurnLeft() : image.TurnRight());
}

CtxTextureCommands::Image* CtxTextureCommands::FlipImage(const CtxTextureCommands::Image& image, bool rows) {
    if (image.IsNull())
        return nullptr;
    return AsColourImage(image.Transform(rows ? CqvImage::TransformFlipVertical : CqvImage::TransformFlipHorizontal));
}

// A quarter turn of the coordinates inside the unit square. Left takes (0.2, 0.3) to (0.7, 0.2),
// and right takes that back to (0.2, 0.3), so one direction undoes the other. The third coordinate
// is kept.
void CtxTextureCommands::RotateMaterialMapping(CsgMaterial* material, bool left) {
    ChangeMaterialMapping(m_kernel.GetScene(), material, [left](CqvUV& uv) {
        const double u = uv.u, v = uv.v;
        if (left)
            uv.Set(1.0 - v, u, uv.w);
        else
            uv.Set(v, 1.0 - u, uv.w);
    });
}

// The counterpart of FlipImage with the same flag: rows mirrors v, otherwise u is mirrored. A
// second call with the same flag undoes the first, as 0.25 becomes 0.75 and then 0.25 again.
void CtxTextureCommands::FlipMaterialMapping(CsgMaterial* material, bool rows) {
    ChangeMaterialMapping(m_kernel.GetScene(), material, [rows](CqvUV& uv) {
        if (rows)
            uv.v = 1.0 - uv.v;
        else
            uv.u = 1.0 - uv.u;
    });
}
