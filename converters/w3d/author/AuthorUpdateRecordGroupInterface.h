// One resolution record per position of a multi-resolution authoring mesh,
// each with the face-corner changes that adding or removing the position makes.
#pragma once

#include "converters/w3d/author/AuthorMeshGroupInterface.h"

inline constexpr IFXGUID IID_AuthorUpdateRecordGroupInterface = {
    0x74787102, 0x1052, 0x11D4, {0x8E, 0xD6, 0x00, 0x90, 0x27, 0xA6, 0xD7, 0xB4}};

// What a face update changes.
inline constexpr std::int32_t IFX_UPDATE_POSITION = 1;
inline constexpr std::int32_t IFX_UPDATE_NORMAL = 2;
inline constexpr std::int32_t IFX_UPDATE_TEXCOORD = 3;

struct FaceUpdate {
    std::int32_t face = -1;
    std::uint8_t corner = 0;
    std::uint8_t layer = 0;
    std::int32_t lowValue = -1;
    std::int32_t highValue = -1;
    std::int32_t kind = 0;
};

// Record i is the step between i and i + 1 positions. The counts are 32-bit:
// a position of very high valence has more than 65,535 of them.
struct ResolutionRecord {
    std::int32_t unused0 = -1;
    std::int32_t unused1 = -1;
    std::uint32_t faceUpdateCount = 0;
    std::uint32_t facesAdded = 0;
    std::uint32_t normalsAdded = 0;
    std::uint32_t texCoordsAdded = 0;
    std::uint16_t unused2 = 0;
    std::uint32_t unused3 = 0;
    FaceUpdate* faceUpdates = nullptr;
};

class AuthorUpdateRecordGroupInterface : public BaseInterface {
public:
    virtual IFXRESULT Allocate(std::uint32_t recordCount, std::uint32_t faceUpdateCount) = 0;
    virtual IFXRESULT Deallocate() = 0;
    virtual std::uint32_t RecordCount() = 0;
    virtual ResolutionRecord* RecordAt(std::uint32_t index) = 0;
    virtual IFXRESULT AssignFaceUpdates(std::uint32_t index) = 0;
    // Moves the group's first mesh to the target position count; the answer is
    // the position count reached.
    virtual std::uint32_t ApplyResolution(AuthorMeshGroupInterface* group, std::uint32_t target) = 0;

protected:
    ~AuthorUpdateRecordGroupInterface() = default;
};
