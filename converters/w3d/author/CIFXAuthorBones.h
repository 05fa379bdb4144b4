// A list of bone records for skinned authoring meshes.
#pragma once

#include "converters/w3d/author/AuthorBonesInterface.h"
#include "converters/w3d/base/IFXComponent.h"

#include <vector>

// Owns the bones in a vector and hands out pointers into it. A pointer from BoneAt holds only
// until the next Clear or AllocateBones; an index past the end gives null, so callers must test
// it.
class CIFXAuthorBones : public IFXComponentT<AuthorBonesInterface> {
public:
    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT Clear() override;
    IFXRESULT AllocateBones(std::uint32_t count) override;
    std::uint32_t BoneCount() override { return static_cast<std::uint32_t>(m_bones.size()); }
    IFXRESULT SetBone(std::uint32_t index, const AuthorBone* bone) override;
    AuthorBone* BoneAt(std::uint32_t index) override { return index < m_bones.size() ? &m_bones[index] : nullptr; }

private:
    std::vector<AuthorBone> m_bones;
};
