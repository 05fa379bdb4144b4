// The bone records of a skinned authoring mesh.
#pragma once

#include "converters/w3d/base/BaseInterface.h"
#include "converters/w3d/base/IFXString.h"

// The kit gives the bones the resolver's interface id.
inline constexpr IFXGUID IID_AuthorBonesInterface = {
    0x965F4A25, 0x3265, 0x11D4, {0x87, 0x36, 0xA8, 0xE6, 0x48, 0x65, 0xD5, 0x70}};

struct AuthorBone {
    IFXString name{"<unnamed>"};
    std::int32_t parent = -1;
    float length = 1.0f;
    float displacement[3] = {0, 0, 0};
    float rotation[4] = {1, 0, 0, 0};
    float values[18] = {0, 0, 0, 0, 0, 0, 0, 0, 1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0};
};

class AuthorBonesInterface : public BaseInterface {
public:
    virtual IFXRESULT Clear() = 0;
    // 0 even when there is no memory for them: then there are no bones.
    virtual IFXRESULT AllocateBones(std::uint32_t count) = 0;
    virtual std::uint32_t BoneCount() = 0;
    virtual IFXRESULT SetBone(std::uint32_t index, const AuthorBone* bone) = 0;
    virtual AuthorBone* BoneAt(std::uint32_t index) = 0;

protected:
    ~AuthorBonesInterface() = default;
};
