/*
 * Stores the bones as one vector that AllocateBones sizes and SetBone fills by index. A failed
 * allocation shows as a BoneCount of 0, not as an error code.
 */
#include "converters/w3d/author/CIFXAuthorBones.h"

#include <new>

IFXRESULT CIFXAuthorBones::GetInterface(const IFXGUID& id, void** out) {
    return IFXAnswerInterface(id, out,
                              {{&IID_AuthorBonesInterface, static_cast<AuthorBonesInterface*>(this)},
                               {&IID_BaseInterface, static_cast<AuthorBonesInterface*>(this)}});
}

IFXRESULT CIFXAuthorBones::Clear() {
    m_bones.clear();
    return IFX_OK;
}

IFXRESULT CIFXAuthorBones::AllocateBones(std::uint32_t count) {
    // Emptied first, so that every bone starts from the record's defaults and no old one survives.
    m_bones.clear();
    try {
        m_bones.resize(count);
    } catch (const std::bad_alloc&) {
        m_bones.clear();
    }
    return IFX_OK;
}

IFXRESULT CIFXAuthorBones::SetBone(std::uint32_t index, const AuthorBone* bone) {
    if (!bone)
        return IFX_E_INVALID_POINTER;
    if (index >= m_bones.size())
        return IFX_E_INVALID_VALUE;
    m_bones[index] = *bone;
    return IFX_OK;
}
