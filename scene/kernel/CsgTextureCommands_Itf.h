// The texture and material commands of the scene kernel. The objects they
// make (extractors, texture patches, texture actions) live in the texture
// layer above the scene, so the kernel forwards each of these operations to
// an implementation that the document installs; CsgKernel answers failure
// for each of them while none is installed.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/text/CqvString.h"
#include "image/model/CqvColor.h"
#include "image/model/CqvImageT.h"

#include <cstdint>

class CqvFace;
class CsgFileTexture;
class CsgMaterial;
class CsgMesh;
class CsgTexturableColorMaterial;
class CsgVisibilityManager;
class CtxExtractTextureData;
class CtxTextureExtractor;

class CsgTextureCommands_Itf {
public:
    using Image = CqvImageT<CqvColor>;

    virtual ~CsgTextureCommands_Itf() = default;

    // --- Extraction and texture files.
    // Fills the data's face count and estimated pixels; false when a face
    // set cannot be laid out as one patch. A material restricts it to the
    // faces of that material (re-extraction).
    virtual bool EstimateTextureExtraction(CtxExtractTextureData& data, CsgMaterial* material) = 0;
    // 1 done, 0 stopped, -1 no shot chosen.
    virtual std::int32_t ExtractTexture(CtxExtractTextureData data) = 0;
    virtual void SetExtractorShots(const CtxExtractTextureData& data, CtxTextureExtractor& extractor,
                                   CsgVisibilityManager* visibility) = 0;
    // The new material, or null when the image could not be rendered.
    virtual CsgTexturableColorMaterial* UpdateMesh(CtxTextureExtractor& extractor, int width, int height,
                                                   CsgMesh* object, int position, bool save) = 0;
    // Maps the extractor's current patch to a new face group of the material.
    virtual void ApplyPatchMapping(CtxTextureExtractor& extractor, CsgTexturableColorMaterial* material) = 0;
    virtual void ReExtractTexture(CsgMaterial* material, const CtxExtractTextureData& data, int number,
                                  int count) = 0;
    // A new image the caller owns, or null.
    virtual Image* ReExtractPatchImage(CsgMaterial* material, const CtxExtractTextureData& data,
                                       CsgMesh* mesh, const CqvCollection<CqvFace*>& faces) = 0;
    virtual CqvString GetTextureFilePath(CsgMaterial* material) = 0;
    // False when the material has no file texture or the file could not be
    // written (the texture's path then stays as it was).
    virtual bool SaveTextureImage(CsgMaterial* material) = 0;
    virtual void DeleteTextureFile(CsgMaterial* material) = 0;
    virtual void DeleteAllTextureFiles() = 0;
    // Whether the texture's file belongs to the document (a PNG the kernel
    // wrote, or one in the project's texture folder), so that image changes
    // may write over it.
    virtual bool IsDocumentTextureFile(const CsgFileTexture& texture) = 0;

    // --- Texture images. Each command does nothing for a material without a
    // file texture. Left turns and row reversal when the flag is true.
    virtual void ReloadTexture(CsgMaterial* material) = 0;
    virtual void ScaleTexture(float factor, CsgMaterial* material) = 0;
    virtual void RotateTexture(CsgMaterial* material, bool left) = 0;
    virtual void FlipTexture(CsgMaterial* material, bool rows) = 0;
    virtual void ResizeAllTextures(float factor) = 0;
    // New images the caller owns, or null.
    virtual Image* LoadTextureImage(CsgFileTexture& texture) = 0;
    virtual Image* ScaleImage(const Image& image, float factor) = 0;
    virtual Image* RotateImage(const Image& image, bool left) = 0;
    virtual Image* FlipImage(const Image& image, bool rows) = 0;
    virtual void RotateMaterialMapping(CsgMaterial* material, bool left) = 0;
    virtual void FlipMaterialMapping(CsgMaterial* material, bool rows) = 0;

    // --- Materials.
    virtual void SetFacesMaterial(CsgTexturableColorMaterial* material,
                                  const CqvCollection<CqvFace*>& faces) = 0;
    virtual std::int32_t AssignMaterial(std::int32_t selectionMode, std::uint32_t color) = 0;
    // The id of the material applied, or -1.
    virtual std::int32_t ApplyMaterialToSelection(CsgMaterial* material) = 0;
    // Takes the image; the id of the new material, or -1.
    virtual std::int32_t ApplyImageAsMaterial(Image* image) = 0;
    virtual CsgTexturableColorMaterial* DuplicateMaterial(CsgMaterial* material) = 0;
    virtual void DeleteFaceGroup(std::int32_t faceGroup) = 0;
    virtual void DeleteMaterials(const CqvCollection<CsgMaterial*>& materials) = 0;
    virtual void GetUnusedMaterials(CqvCollection<CsgMaterial*>& out) = 0;
    virtual void GetUnusedFaceGroups(CqvCollection<std::int32_t>& out) = 0;
    // True when materials were deleted.
    virtual bool PurgeUnusedMaterials() = 0;
};
