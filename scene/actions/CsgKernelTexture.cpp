// The scene kernel's texture and material commands, forwarded to the
// implementation the document installs.
#include "scene/kernel/CsgKernel.h"
#include "scene/kernel/CtxExtractTextureData.h"

#include <utility>

// The kernel takes ownership, and commands installed earlier are destroyed by the assignment.
// Passing null takes the commands away: from then on the void methods below do nothing and the
// others answer a fixed fallback, so callers must be ready for either.
void CsgKernel::SetTextureCommands(std::unique_ptr<CsgTextureCommands_Itf> commands) {
    m_textureCommands = std::move(commands);
}

bool CsgKernel::EstimateTextureExtraction(CtxExtractTextureData& data, CsgMaterial* material) {
    return m_textureCommands ? m_textureCommands->EstimateTextureExtraction(data, material) : false;
}

// The data is taken by value, so the caller's own object is not the one handed to the commands.
// Without commands the answer is 0, whereas ApplyMaterialToSelection answers -1, so no single
// number marks that case throughout the kernel's texture methods.
std::int32_t CsgKernel::ExtractTexture(CtxExtractTextureData data) {
    return m_textureCommands ? m_textureCommands->ExtractTexture(data) : 0;
}

void CsgKernel::SetExtractorShots(const CtxExtractTextureData& data, CtxTextureExtractor& extractor,
                                  CsgVisibilityManager* visibility) {
    if (m_textureCommands)
        m_textureCommands->SetExtractorShots(data, extractor, visibility);
}

CsgTexturableColorMaterial* CsgKernel::UpdateMesh(CtxTextureExtractor& extractor, int width, int height,
                                                  CsgMesh* object, int position, bool save) {
    return m_textureCommands ? m_textureCommands->UpdateMesh(extractor, width, height, object, position, save)
                             : nullptr;
}

void CsgKernel::ApplyPatchMapping(CtxTextureExtractor& extractor, CsgTexturableColorMaterial* material) {
    if (m_textureCommands)
        m_textureCommands->ApplyPatchMapping(extractor, material);
}

void CsgKernel::ReExtractTexture(CsgMaterial* material, const CtxExtractTextureData& data, int number,
                                 int count) {
    if (m_textureCommands)
        m_textureCommands->ReExtractTexture(material, data, number, count);
}

// Without commands the answer is null, so the result must be tested before use. The image methods
// further down follow the same rule.
CsgKernel::TextureImage* CsgKernel::ReExtractPatchImage(CsgMaterial* material,
                                                        const CtxExtractTextureData& data, CsgMesh* mesh,
                                                        const CqvCollection<CqvFace*>& faces) {
    return m_textureCommands ? m_textureCommands->ReExtractPatchImage(material, data, mesh, faces) : nullptr;
}

// An empty path is the answer without commands, so test for it before using the result as a file
// name.
CqvString CsgKernel::GetTextureFilePath(CsgMaterial* material) {
    return m_textureCommands ? m_textureCommands->GetTextureFilePath(material) : CqvString();
}

bool CsgKernel::SaveTextureImage(CsgMaterial* material) {
    return m_textureCommands ? m_textureCommands->SaveTextureImage(material) : false;
}

void CsgKernel::DeleteTextureFile(CsgMaterial* material) {
    if (m_textureCommands)
        m_textureCommands->DeleteTextureFile(material);
}

void CsgKernel::DeleteAllTextureFiles() {
    if (m_textureCommands)
        m_textureCommands->DeleteAllTextureFiles();
}

// Without commands no texture counts as a file of the document, so false can mean either a real no
// or that there was nothing to ask.
bool CsgKernel::IsDocumentTextureFile(const CsgFileTexture& texture) {
    return m_textureCommands ? m_textureCommands->IsDocumentTextureFile(texture) : false;
}

void CsgKernel::ReloadTexture(CsgMaterial* material) {
    if (m_textureCommands)
        m_textureCommands->ReloadTexture(material);
}

void CsgKernel::ScaleTexture(float factor, CsgMaterial* material) {
    if (m_textureCommands)
        m_textureCommands->ScaleTexture(factor, material);
}

void CsgKernel::RotateTexture(CsgMaterial* material, bool left) {
    if (m_textureCommands)
        m_textureCommands->RotateTexture(material, left);
}

void CsgKernel::FlipTexture(CsgMaterial* material, bool rows) {
    if (m_textureCommands)
        m_textureCommands->FlipTexture(material, rows);
}

void CsgKernel::ResizeAllTextures(float factor) {
    if (m_textureCommands)
        m_textureCommands->ResizeAllTextures(factor);
}

CsgKernel::TextureImage* CsgKernel::LoadTextureImage(CsgFileTexture& texture) {
    return m_textureCommands ? m_textureCommands->LoadTextureImage(texture) : nullptr;
}

// This form works on an image and not on a material: the source is const and the result comes back
// through the pointer, while ScaleTexture returns nothing that could tell the caller whether it
// ran.
CsgKernel::TextureImage* CsgKernel::ScaleImage(const CsgKernel::TextureImage& image, float factor) {
    return m_textureCommands ? m_textureCommands->ScaleImage(image, factor) : nullptr;
}

CsgKernel::TextureImage* CsgKernel::RotateImage(const CsgKernel::TextureImage& image, bool left) {
    return m_textureCommands ? m_textureCommands->RotateImage(image, left) : nullptr;
}

CsgKernel::TextureImage* CsgKernel::FlipImage(const CsgKernel::TextureImage& image, bool rows) {
    return m_textureCommands ? m_textureCommands->FlipImage(image, rows) : nullptr;
}

void CsgKernel::RotateMaterialMapping(CsgMaterial* material, bool left) {
    if (m_textureCommands)
        m_textureCommands->RotateMaterialMapping(material, left);
}

void CsgKernel::FlipMaterialMapping(CsgMaterial* material, bool rows) {
    if (m_textureCommands)
        m_textureCommands->FlipMaterialMapping(material, rows);
}

void CsgKernel::SetFacesMaterial(CsgTexturableColorMaterial* material, const CqvCollection<CqvFace*>& faces) {
    if (m_textureCommands)
        m_textureCommands->SetFacesMaterial(material, faces);
}

std::int32_t CsgKernel::AssignMaterial(std::int32_t selectionMode, std::uint32_t color) {
    return m_textureCommands ? m_textureCommands->AssignMaterial(selectionMode, color) : 0;
}

// The fallback is -1 here but 0 in AssignMaterial, so the two results cannot share one test for
// missing commands.
std::int32_t CsgKernel::ApplyMaterialToSelection(CsgMaterial* material) {
    return m_textureCommands ? m_textureCommands->ApplyMaterialToSelection(material) : -1;
}

// A caller must treat the image as given away. Without commands it is deleted here, which keeps it
// from leaking and does no harm for null, so the pointer must not be used after the call even when
// the answer is -1.
std::int32_t CsgKernel::ApplyImageAsMaterial(TextureImage* image) {
    if (!m_textureCommands) {
        delete image;
        return -1;
    }
    return m_textureCommands->ApplyImageAsMaterial(image);
}

// MirrorObject depends on this answer: for null it skips the material, and the mirror's faces then
// keep the source's face groups for it instead of getting fresh ones.
CsgTexturableColorMaterial* CsgKernel::DuplicateMaterial(CsgMaterial* material) {
    return m_textureCommands ? m_textureCommands->DuplicateMaterial(material) : nullptr;
}

void CsgKernel::DeleteFaceGroup(std::int32_t faceGroup) {
    if (m_textureCommands)
        m_textureCommands->DeleteFaceGroup(faceGroup);
}

void CsgKernel::DeleteMaterials(const CqvCollection<CsgMaterial*>& materials) {
    if (m_textureCommands)
        m_textureCommands->DeleteMaterials(materials);
}

// Without commands the collection is not touched, not even emptied. A caller that passes one still
// holding two materials would read those two as unused, so it should start empty. The same goes
// for GetUnusedFaceGroups.
void CsgKernel::GetUnusedMaterials(CqvCollection<CsgMaterial*>& out) {
    if (m_textureCommands)
        m_textureCommands->GetUnusedMaterials(out);
}

void CsgKernel::GetUnusedFaceGroups(CqvCollection<std::int32_t>& out) {
    if (m_textureCommands)
        m_textureCommands->GetUnusedFaceGroups(out);
}

bool CsgKernel::PurgeUnusedMaterials() {
    return m_textureCommands ? m_textureCommands->PurgeUnusedMaterials() : false;
}
