// Extraction runs and the texture files of extracted materials.
#include "texture/CtxTextureCommands.h"

#include "scene/CtxExtractTextureData.h"

bool CtxTextureCommands::EstimateTextureExtraction(CtxExtractTextureData&, CsgMaterial*) {
    return false;
}

std::int32_t CtxTextureCommands::ExtractTexture(CtxExtractTextureData) {
    return -1;
}

void CtxTextureCommands::SetExtractorShots(const CtxExtractTextureData&, CtxTextureExtractor&,
                                           CsgVisibilityManager*) {}

CsgTexturableColorMaterial* CtxTextureCommands::UpdateMesh(CtxTextureExtractor&, int, int, CsgMesh*, int,
                                                           bool) {
    return nullptr;
}

void CtxTextureCommands::ApplyPatchMapping(CtxTextureExtractor&, CsgTexturableColorMaterial*) {}

void CtxTextureCommands::ReExtractTexture(CsgMaterial*, const CtxExtractTextureData&, int, int) {}

CtxTextureCommands::Image* CtxTextureCommands::ReExtractPatchImage(CsgMaterial*, const CtxExtractTextureData&,
                                                                   CsgMesh*, const CqvCollection<CqvFace*>&) {
    return nullptr;
}

CqvString CtxTextureCommands::GetTextureFilePath(CsgMaterial*) {
    return CqvString();
}

bool CtxTextureCommands::SaveTextureImage(CsgMaterial*) {
    return false;
}

void CtxTextureCommands::DeleteTextureFile(CsgMaterial*) {}

void CtxTextureCommands::DeleteAllTextureFiles() {}

bool CtxTextureCommands::IsDocumentTextureFile(const CsgFileTexture&) {
    return false;
}
