// The editable indexed triangle mesh through which geometry enters the writer,
// with the records that describe its sizes and its face layout.
#pragma once

#include "converters/w3d/base/BaseInterface.h"

// Defines how geometry is put into an editable mesh and read back. A caller fills AuthorMeshSizes,
// passes it to Allocate, then writes vertices through the pointers of the At methods and face
// corners through the FaceRef that FaceAt fills in. The sizes fix what is allocated and also shape
// the face record, whose byte offsets FaceLayout holds. The current counts, such as FaceCount and
// PositionCount, can be changed after allocation, so a mesh can show fewer elements than it
// stores.
class IFXString;

inline constexpr IFXGUID IID_AuthorMeshInterface = {
    0x0DB5A482, 0x0C72, 0x11D4, {0x8E, 0xD6, 0x00, 0x90, 0x27, 0xA6, 0xD7, 0xB4}};

// Sizes the layer tables in both records below; CIFXAuthorMesh::Allocate refuses a larger layer
// count.
inline constexpr std::uint32_t IFX_AUTHOR_MAX_LAYERS = 16;

struct AuthorMeshSizes {
    std::uint8_t cornersPerFace = 3;
    std::uint32_t positionCount = 0;
    std::uint32_t faceCount = 0;
    std::uint32_t normalCount = 0;
    std::uint8_t colourLayerCount = 0;
    std::uint32_t colourCounts[IFX_AUTHOR_MAX_LAYERS] = {};
    std::uint8_t textureLayerCount = 0;
    std::uint32_t texCoordCounts[IFX_AUTHOR_MAX_LAYERS] = {};
    std::uint32_t cornerDataCount = 0;
    // Bytes per item: 10 items of size 8 make a block of 80 bytes.
    std::uint32_t cornerDataSize = 0;
    std::uint32_t faceDataCount = 0;
    std::uint32_t faceDataSize = 0;
    // Non-zero gives every position its own weight list; with 0, the calls that set or copy
    // weights fail.
    std::uint8_t hasWeights = 0;
    std::uint8_t hasPositionFlags = 0;
};

// A fresh record: triangles, every count 0.
inline void ResetAuthorMeshSizes(AuthorMeshSizes* sizes) {
    *sizes = AuthorMeshSizes{};
}

// Byte offsets inside one face record.
struct FaceLayout {
    std::uint32_t positionIndices = 0;
    // An attribute whose count is 0 gets no room in the record and keeps offset 0, where another
    // attribute's indices may lie. Check the count before using its indices.
    std::uint32_t normalIndices = 0;
    std::uint32_t colourIndices[IFX_AUTHOR_MAX_LAYERS] = {};
    std::uint32_t texCoordIndices[IFX_AUTHOR_MAX_LAYERS] = {};
    std::uint32_t materialId = 0;
    std::uint32_t cornerDataIndices = 0;
    std::uint32_t faceDataIndex = 0;
    std::uint32_t recordSize = 0;
    std::uint32_t corners = 3;
};

// A view into one face record that owns nothing: it holds only until the mesh is allocated again,
// deallocated or destroyed.
struct FaceRef {
    std::uint8_t* record = nullptr;
    const FaceLayout* layout = nullptr;
    const AuthorMeshSizes* sizes = nullptr;

    std::uint32_t* At(std::uint32_t offset) const {
        // Offsets are in bytes, so they are added before the cast: offset 12 lands on the fourth
        // index.
        return reinterpret_cast<std::uint32_t*>(record + offset);
    }
    std::uint32_t* Positions() const { return At(layout->positionIndices); }
    std::uint32_t* Normals() const { return At(layout->normalIndices); }
    std::uint32_t* TexCoords(std::uint32_t layer) const { return At(layout->texCoordIndices[layer]); }
    std::uint32_t& Material() const { return *At(layout->materialId); }
};

struct AuthorWeight {
    // A slot made by AllocateWeights keeps bone -1 and weight 0 until SetWeight fills it.
    std::int32_t bone = -1;
    float weight = 0.0f;
};

class AuthorMeshInterface : public BaseInterface {
public:
    virtual IFXRESULT Allocate(const AuthorMeshSizes* sizes) = 0;
    virtual IFXRESULT Deallocate() = 0;
    virtual IFXRESULT CopySizes(AuthorMeshSizes* out) = 0;
    virtual std::uint32_t FaceCount() = 0;
    virtual void SetFaceCount(std::uint32_t count) = 0;
    virtual IFXRESULT FaceAt(std::uint32_t index, FaceRef* out) = 0;
    virtual std::uint32_t UsedMaterialCount() = 0;
    virtual std::uint32_t PositionCount() = 0;
    virtual void SetPositionCount(std::uint32_t count) = 0;
    virtual float* PositionAt(std::uint32_t index) = 0;
    virtual std::uint32_t NormalCount() = 0;
    virtual void SetNormalCount(std::uint32_t count) = 0;
    virtual float* NormalAt(std::uint32_t index) = 0;
    virtual std::uint32_t ColourLayerCount() = 0;
    virtual std::uint32_t ColourCount(std::uint32_t layer) = 0;
    virtual void SetColourCount(std::uint32_t count, std::uint32_t layer) = 0;
    // Four floats per colour, against three for a position or normal and two for a texture
    // coordinate.
    virtual float* ColourAt(std::uint32_t index, std::uint32_t layer) = 0;
    virtual std::uint32_t TextureLayerCount() = 0;
    virtual std::uint32_t TexCoordCount(std::uint32_t layer) = 0;
    virtual void SetTexCoordCount(std::uint32_t count, std::uint32_t layer) = 0;
    virtual float* TexCoordAt(std::uint32_t index, std::uint32_t layer) = 0;
    virtual std::uint32_t CornerDataCount() = 0;
    virtual void SetCornerDataCount(std::uint32_t count) = 0;
    virtual std::uint8_t* CornerDataAt(std::uint32_t index) = 0;
    virtual std::uint32_t FaceDataCount() = 0;
    virtual void SetFaceDataCount(std::uint32_t count) = 0;
    virtual std::uint8_t* FaceDataAt(std::uint32_t index) = 0;
    virtual IFXRESULT Reserved1(std::uint32_t) = 0;
    virtual IFXRESULT Reserved2(std::uint32_t, std::uint32_t) = 0;
    virtual IFXRESULT SetPositionFlag(std::uint32_t position, std::uint8_t value) = 0;
    virtual std::uint8_t PositionFlag(std::uint32_t position) = 0;
    virtual std::uint32_t FlaggedPositionCount() = 0;
    virtual IFXRESULT AllocateWeights(std::uint32_t position, std::uint32_t count) = 0;
    virtual IFXRESULT SetWeight(std::uint32_t position, std::uint32_t slot, std::int32_t bone, float weight) = 0;
    virtual AuthorWeight* WeightListAt(std::uint32_t position) = 0;
    virtual IFXRESULT CopyWeights(std::uint32_t position, std::uint32_t capacity, std::int32_t* bones,
                                  float* weights) = 0;
    virtual IFXRESULT FirstLabel(IFXString* out) = 0;
    virtual IFXRESULT SetFirstLabel(const IFXString* label) = 0;
    virtual IFXRESULT SecondLabel(IFXString* out) = 0;
    virtual IFXRESULT SetSecondLabel(const IFXString* label) = 0;

protected:
    // Protected, so a mesh can't be deleted through a pointer to this interface.
    ~AuthorMeshInterface() = default;
};
