// Material assignment, duplication and deletion.
#include "texture/CtxTextureCommands.h"

void CtxTextureCommands::SetFacesMaterial(CsgTexturableColorMaterial*, const CqvCollection<CqvFace*>&) {}

std::int32_t CtxTextureCommands::AssignMaterial(std::int32_t, std::uint32_t) {
    return -1;
}

std::int32_t CtxTextureCommands::ApplyMaterialToSelection(CsgMaterial*) {
    return -1;
}

std::int32_t CtxTextureCommands::ApplyImageAsMaterial(CtxTextureCommands::Image* image) {
    delete image;
    return -1;
}

CsgTexturableColorMaterial* CtxTextureCommands::DuplicateMaterial(CsgMaterial*) {
    return nullptr;
}

void CtxTextureCommands::DeleteFaceGroup(std::int32_t) {}

void CtxTextureCommands::DeleteMaterials(const CqvCollection<CsgMaterial*>&) {}

void CtxTextureCommands::GetUnusedMaterials(CqvCollection<CsgMaterial*>&) {}

void CtxTextureCommands::GetUnusedFaceGroups(CqvCollection<std::int32_t>&) {}

bool CtxTextureCommands::PurgeUnusedMaterials() {
    return false;
}
