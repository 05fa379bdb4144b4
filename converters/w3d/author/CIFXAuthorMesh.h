// The authoring mesh: separate attribute arrays, a face array whose corners
// index each of them, and current counts that can show any resolution
// between the simplest and the full mesh.
#pragma once

#include "converters/w3d/author/AuthorMeshInterface.h"
#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/base/IFXString.h"

#include <memory>
#include <vector>

// Holds the mesh as separate arrays, with m_sizes as the allocated extent and a second set of
// counts as the part currently shown. Allocate sets both; the count setters change only the
// second, so showing a coarser mesh moves no data. The At methods for vertex attributes and data
// blocks are plain pointer arithmetic without a range check, so callers stay within the allocated
// sizes, whereas FaceAt and the flag and weight methods test their index. Every pointer handed out
// ends with the next Allocate or Deallocate.
class CIFXAuthorMesh : public IFXComponentT<AuthorMeshInterface> {
public:
    ~CIFXAuthorMesh() override;

    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT Allocate(const AuthorMeshSizes* sizes) override;
    IFXRESULT Deallocate() override;
    IFXRESULT CopySizes(AuthorMeshSizes* out) override;
    std::uint32_t FaceCount() override { return m_faceCount; }
    // Stored as given, without a comparison with the allocated count, which the caller must not
    // exceed.
    void SetFaceCount(std::uint32_t count) override { m_faceCount = count; }
    IFXRESULT FaceAt(std::uint32_t index, FaceRef* out) override;
    std::uint32_t UsedMaterialCount() override;
    std::uint32_t PositionCount() override { return m_positionCount; }
    void SetPositionCount(std::uint32_t count) override { m_positionCount = count; }
    // Three floats per position: index 2 gives the floats 6 to 8. Valid only when positions were
    // allocated.
    float* PositionAt(std::uint32_t index) override { return m_positions.get() + std::size_t{index} * 3; }
    std::uint32_t NormalCount() override { return m_normalCount; }
    void SetNormalCount(std::uint32_t count) override { m_normalCount = count; }
    float* NormalAt(std::uint32_t index) override { return m_normals.get() + std::size_t{index} * 3; }
    // Has no setter: the number of layers is fixed by Allocate, and only the count inside each
    // layer can change.
    std::uint32_t ColourLayerCount() override { return m_sizes.colourLayerCount; }
    // The layer indexes a table of 16 directly, so it must be below IFX_AUTHOR_MAX_LAYERS.
    std::uint32_t ColourCount(std::uint32_t layer) override { return m_colourCounts[layer]; }
    void SetColourCount(std::uint32_t count, std::uint32_t layer) override { m_colourCounts[layer] = count; }
    float* ColourAt(std::uint32_t index, std::uint32_t layer) override {
        return m_colours[layer].get() + std::size_t{index} * 4;
    }
    std::uint32_t TextureLayerCount() override { return m_sizes.textureLayerCount; }
    std::uint32_t TexCoordCount(std::uint32_t layer) override { return m_texCoordCounts[layer]; }
    void SetTexCoordCount(std::uint32_t count, std::uint32_t layer) override { m_texCoordCounts[layer] = count; }
    float* TexCoordAt(std::uint32_t index, std::uint32_t layer) override {
        return m_texCoords[layer].get() + std::size_t{index} * 2;
    }
    std::uint32_t CornerDataCount() override { return m_cornerDataCount; }
    void SetCornerDataCount(std::uint32_t count) override { m_cornerDataCount = count; }
    std::uint8_t* CornerDataAt(std::uint32_t index) override {
        // The stride is known only at run time: with items of 8 bytes, index 3 starts at byte 24.
        return m_cornerData.get() + std::size_t{index} * m_sizes.cornerDataSize;
    }
    std::uint32_t FaceDataCount() override { return m_faceDataCount; }
    void SetFaceDataCount(std::uint32_t count) override { m_faceDataCount = count; }
    std::uint8_t* FaceDataAt(std::uint32_t index) override {
        return m_faceData.get() + std::size_t{index} * m_sizes.faceDataSize;
    }
    // Both reserved calls report success and leave the mesh unchanged.
    IFXRESULT Reserved1(std::uint32_t) override { return IFX_OK; }
    IFXRESULT Reserved2(std::uint32_t, std::uint32_t) override { return IFX_OK; }
    IFXRESULT SetPositionFlag(std::uint32_t position, std::uint8_t value) override;
    std::uint8_t PositionFlag(std::uint32_t position) override;
    std::uint32_t FlaggedPositionCount() override;
    IFXRESULT AllocateWeights(std::uint32_t position, std::uint32_t count) override;
    IFXRESULT SetWeight(std::uint32_t position, std::uint32_t slot, std::int32_t bone, float weight) override;
    AuthorWeight* WeightListAt(std::uint32_t position) override;
    IFXRESULT CopyWeights(std::uint32_t position, std::uint32_t capacity, std::int32_t* bones,
                          float* weights) override;
    IFXRESULT FirstLabel(IFXString* out) override;
    IFXRESULT SetFirstLabel(const IFXString* label) override;
    IFXRESULT SecondLabel(IFXString* out) override;
    IFXRESULT SetSecondLabel(const IFXString* label) override;

    // Outside the interface, so only code that holds the concrete class can call it.
    const FaceLayout& Layout() const { return m_layout; }

private:
    // Also the range limit for flags and weights, which therefore doesn't shrink with
    // m_positionCount.
    AuthorMeshSizes m_sizes;
    // Each FaceRef points at this and at m_sizes, so it must not outlive the mesh.
    FaceLayout m_layout;
    // The first of the current counts, which go back to 0 in Deallocate.
    std::uint32_t m_faceCount = 0;
    std::uint32_t m_positionCount = 0;
    std::uint32_t m_normalCount = 0;
    std::uint32_t m_colourCounts[IFX_AUTHOR_MAX_LAYERS] = {};
    std::uint32_t m_texCoordCounts[IFX_AUTHOR_MAX_LAYERS] = {};
    std::uint32_t m_cornerDataCount = 0;
    std::uint32_t m_faceDataCount = 0;
    // Raw bytes, because the record's length depends on the attributes present. Every offset and
    // the length are multiples of 4, which keeps the 32-bit indices aligned.
    std::unique_ptr<std::uint8_t[]> m_faces;
    std::unique_ptr<float[]> m_positions;
    std::unique_ptr<float[]> m_normals;
    // Null for a layer without colours, as for the texture layers below.
    std::unique_ptr<float[]> m_colours[IFX_AUTHOR_MAX_LAYERS];
    std::unique_ptr<float[]> m_texCoords[IFX_AUTHOR_MAX_LAYERS];
    std::unique_ptr<std::uint8_t[]> m_cornerData;
    std::unique_ptr<std::uint8_t[]> m_faceData;
    // One list per allocated position, each with its own length; null if the sizes asked for no
    // weights.
    std::unique_ptr<std::vector<AuthorWeight>[]> m_weights;
    // One byte per allocated position, where any non-zero value counts as flagged; null if the
    // sizes asked for no flags.
    std::unique_ptr<std::uint8_t[]> m_flags;
    IFXString m_firstLabel;
    IFXString m_secondLabel;
};
