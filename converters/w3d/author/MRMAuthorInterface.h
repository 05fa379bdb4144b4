// The multi-resolution mesh author: orders the positions of a triangle mesh by
// repeated least-cost edge collapses, so that the mesh can be rebuilt one
// position at a time, and records each collapse as a resolution change.
#pragma once

#include "converters/w3d/base/BaseInterface.h"
#include "converters/w3d/base/IFXString.h"

#include <vector>

inline constexpr IFXGUID IID_MRMAuthorInterface = {
    0xC1B47EC2, 0x1AC8, 0x11D4, {0x8E, 0xD6, 0x00, 0x90, 0x27, 0xA6, 0xD7, 0xB4}};

// Texture index of a corner when the mesh has no coordinates.
inline constexpr std::uint32_t IFX_IMESH_NO_INDEX = 9999999;

inline constexpr std::uint32_t IFX_IMESH_ATTRIBUTES = 0x1;
inline constexpr std::uint32_t IFX_IMESH_NORMAL_Z_TEST = 0x40 | 0x80;
inline constexpr std::uint32_t IFX_IMESH_NORMAL_PER_POSITION = 0x100;

// Words of a face attribute record.
struct ImeshFaceAttributes {
    std::uint32_t material = 0;
    std::uint32_t unused = 0;
    std::uint32_t texCoords[3] = {IFX_IMESH_NO_INDEX, IFX_IMESH_NO_INDEX, IFX_IMESH_NO_INDEX};
    std::uint32_t normals[3] = {0, 0, 0};
};

struct Imesh {
    IFXString name{"IMESH No Name"};
    std::uint32_t positionCount = 0;
    std::uint32_t faceCount = 0;
    std::uint32_t extraCount = 0;
    std::uint32_t materialCount = 0;
    std::uint32_t texCoordCount = 0;
    std::uint32_t normalCount = 0;
    std::uint32_t contents = 0;
    std::vector<float> positions;        // 3 per position
    std::vector<std::uint32_t> faces;    // 3 position indices per face
    std::vector<float> texCoords;        // 2 per coordinate
    std::vector<float> normals;          // 3 per normal
    std::vector<ImeshFaceAttributes> faceAttributes;
};

// Flag bits of the optional fields.
inline constexpr std::uint32_t IFX_MRM_MERGE_DISTANCE = 0x1;
inline constexpr std::uint32_t IFX_MRM_MERGE_ANY_PARTS = 0x2;
inline constexpr std::uint32_t IFX_MRM_PROGRESS = 0x4;
inline constexpr std::uint32_t IFX_MRM_PROGRESS_INTERVAL = 0x8;
inline constexpr std::uint32_t IFX_MRM_PROTECTED = 0x10;
inline constexpr std::uint32_t IFX_MRM_AREA_MODE = 0x40;
inline constexpr std::uint32_t IFX_MRM_NORMAL_MODE = 0x80;
inline constexpr std::uint32_t IFX_MRM_CREASE_ANGLE = 0x100;
inline constexpr std::uint32_t IFX_MRM_ERROR_ARRAY = 0x200;

inline constexpr std::uint32_t IFX_MRM_PARAMS_SIZE = 56;

struct MultiResolutionParams {
    std::uint32_t size = IFX_MRM_PARAMS_SIZE;
    std::uint32_t flags = 0;
    float mergeDistance = -1.0f;
    std::uint32_t mergeAnyParts = 0;
    void (*progressCallback)(int) = nullptr;
    std::int32_t progressInterval = 1000;
    std::uint32_t protectedCount = 0;
    std::uint32_t* protectedPositions = nullptr;
    std::uint32_t unused0 = 0;
    std::uint32_t unused1 = 0;
    std::int32_t areaModeAfter = -1;
    std::int32_t normalMode = 1;
    float creaseAngle = 75.0f;
    float* errorArray = nullptr;
};

// Sets the normal mode and crease angle and marks both as given.
inline void SetMultiResolutionNormals(MultiResolutionParams* params, std::int32_t normalMode, float creaseAngle) {
    params->normalMode = normalMode;
    params->creaseAngle = creaseAngle;
    params->flags |= IFX_MRM_NORMAL_MODE | IFX_MRM_CREASE_ANGLE;
}

// Codes of a change update: corner c of the position (1 + c), normal (4 + c)
// or texture coordinate (7 + c) index.
struct ChangeUpdate {
    std::uint32_t face = 0;
    std::uint32_t code = 0;
    std::uint32_t lowValue = 0;
    std::uint32_t highValue = 0;
};

// Change k turns the mesh of k positions into the mesh of k + 1. Counts are
// 32-bit: a position of very high valence has more than 65,535 updates.
struct ResolutionChange {
    std::uint32_t removedPosition = 0;
    std::uint32_t survivorPosition = 0;
    std::uint32_t facesAdded = 0;
    std::uint32_t normalsAdded = 0;
    std::uint32_t texCoordsAdded = 0;
    std::uint32_t updateCount = 0;
    std::vector<ChangeUpdate> updates;
};

struct ChangeList {
    std::uint32_t changeCount = 0;
    std::uint32_t faceCount = 0;
    std::uint32_t normalCount = 0;
    std::uint32_t texCoordCount = 0;
    std::vector<ResolutionChange> changes;
};

struct GenerationResult {
    std::uint32_t handle = 0;
    Imesh mesh;
    ChangeList changes;
    std::vector<std::int32_t> positionOrder;
    std::vector<std::int32_t> faceOrder;
    std::int32_t reserved = -1;
};

class MRMAuthorInterface : public BaseInterface {
public:
    virtual IFXRESULT Stop() = 0;
    virtual IFXRESULT Generate(const Imesh* mesh, const MultiResolutionParams* params, GenerationResult** out) = 0;
    virtual IFXRESULT FreeOutput(GenerationResult* result) = 0;

protected:
    ~MRMAuthorInterface() = default;
};

// Applies change k of a list to a mesh at k positions (up) or k + 1 (down).
void IFXApplyChange(Imesh* mesh, const ResolutionChange& change, bool up);
