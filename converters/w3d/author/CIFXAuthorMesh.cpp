/*
 * Allocates the mesh's storage and controls access to faces, flags and weights. Allocate drops the
 * old contents, lays out the face record from the attributes present, allocates one array per
 * attribute and sets the current counts last. FaceAt turns a face number into a FaceRef by that
 * layout, and UsedMaterialCount walks the same records directly. Flags and weight lists are
 * optional, so their methods test for the array first.
 */
#include "converters/w3d/author/CIFXAuthorMesh.h"

#include <algorithm>
#include <new>

namespace {

// A count of 0 leaves the pointer as it is, so an absent attribute stays null without being taken
// for a failure. Floats and bytes have no defined value until written, while weight lists start
// empty.
template <class T> bool AllocateArray(std::unique_ptr<T[]>* out, std::size_t count) {
    if (count == 0)
        return true;
    out->reset(new (std::nothrow) T[count]);
    return *out != nullptr;
}

} // namespace

CIFXAuthorMesh::~CIFXAuthorMesh() {
    Deallocate();
}

IFXRESULT CIFXAuthorMesh::GetInterface(const IFXGUID& id, void** out) {
    return IFXAnswerInterface(id, out,
                              {{&IID_AuthorMeshInterface, static_cast<AuthorMeshInterface*>(this)},
                               {&IID_BaseInterface, static_cast<AuthorMeshInterface*>(this)}});
}

IFXRESULT CIFXAuthorMesh::Allocate(const AuthorMeshSizes* sizes) {
    if (!sizes)
        return IFX_E_INVALID_POINTER;
    // Runs before the layer check, so a request refused for too many layers has already emptied
    // the mesh.
    Deallocate();
    // The layer tables have 16 entries; a larger count would index past them.
    if (sizes->colourLayerCount > IFX_AUTHOR_MAX_LAYERS || sizes->textureLayerCount > IFX_AUTHOR_MAX_LAYERS)
        return IFX_E_INVALID_VALUE;
    m_sizes = *sizes;
    m_layout = FaceLayout{};
    // One 32-bit index per corner, 12 bytes for a triangle. With positions, normals and one
    // texture layer, the positions start at 0, normals at 12, texture indices at 24 and the
    // material at 36, which makes a record of 40 bytes.
    const std::uint32_t group = 4u * m_sizes.cornersPerFace;
    std::uint32_t offset = 0;
    if (m_sizes.positionCount) {
        m_layout.positionIndices = 0;
        offset += group;
    }
    if (m_sizes.normalCount) {
        m_layout.normalIndices = offset;
        offset += group;
    }
    for (std::uint32_t i = 0; i < m_sizes.colourLayerCount; ++i) {
        if (m_sizes.colourCounts[i]) {
            m_layout.colourIndices[i] = offset;
            offset += group;
        }
    }
    for (std::uint32_t i = 0; i < m_sizes.textureLayerCount; ++i) {
        // An empty layer takes no room but keeps its number. For triangles with only positions and
        // texture counts of 5, 0 and 7, layer 0 starts at 12 and layer 2 at 24, while layer 1
        // stays at 0.
        if (m_sizes.texCoordCounts[i]) {
            m_layout.texCoordIndices[i] = offset;
            offset += group;
        }
    }
    // Every record has a material id, even with no other attribute, so a record is never shorter
    // than 4 bytes.
    m_layout.materialId = offset;
    offset += 4;
    if (m_sizes.cornerDataCount) {
        m_layout.cornerDataIndices = offset;
        offset += group;
    }
    if (m_sizes.faceDataCount) {
        m_layout.faceDataIndex = offset;
        // One index for the whole face, not one per corner.
        offset += 4;
    }
    m_layout.recordSize = offset;

    const auto fail = [] { return IFX_E_OUT_OF_MEMORY; };
    // Widened before multiplying: 120,000,000 faces of 40 bytes come to 4,800,000,000, which
    // doesn't fit in 32 bits.
    if (!AllocateArray(&m_faces, std::size_t{m_layout.recordSize} * m_sizes.faceCount))
        return fail();
    if (!AllocateArray(&m_positions, std::size_t{m_sizes.positionCount} * 3))
        return fail();
    if (!AllocateArray(&m_normals, std::size_t{m_sizes.normalCount} * 3))
        return fail();
    for (std::uint32_t i = 0; i < m_sizes.colourLayerCount; ++i)
        if (!AllocateArray(&m_colours[i], std::size_t{m_sizes.colourCounts[i]} * 4))
            return fail();
    for (std::uint32_t i = 0; i < m_sizes.textureLayerCount; ++i)
        if (!AllocateArray(&m_texCoords[i], std::size_t{m_sizes.texCoordCounts[i]} * 2))
            return fail();
    // The record holds corner data indices as soon as there is a count; the block itself also
    // needs an item size.
    if (m_sizes.cornerDataCount && m_sizes.cornerDataSize &&
        !AllocateArray(&m_cornerData, std::size_t{m_sizes.cornerDataCount} * m_sizes.cornerDataSize))
        return fail();
    if (m_sizes.faceDataCount && m_sizes.faceDataSize &&
        !AllocateArray(&m_faceData, std::size_t{m_sizes.faceDataCount} * m_sizes.faceDataSize))
        return fail();
    if (m_sizes.hasWeights && !AllocateArray(&m_weights, m_sizes.positionCount))
        return fail();
    if (m_sizes.hasPositionFlags) {
        if (!AllocateArray(&m_flags, m_sizes.positionCount))
            return fail();
        // AllocateArray leaves bytes unset, and any non-zero one would count as a flag.
        std::fill_n(m_flags.get(), m_sizes.positionCount, std::uint8_t{0});
    }
    // Set only once every array exists. After a failure above, the counts are still 0 from
    // Deallocate, and FaceAt refuses every index.
    m_faceCount = m_sizes.faceCount;
    m_positionCount = m_sizes.positionCount;
    m_normalCount = m_sizes.normalCount;
    std::copy_n(m_sizes.colourCounts, IFX_AUTHOR_MAX_LAYERS, m_colourCounts);
    std::copy_n(m_sizes.texCoordCounts, IFX_AUTHOR_MAX_LAYERS, m_texCoordCounts);
    m_cornerDataCount = m_sizes.cornerDataCount;
    m_faceDataCount = m_sizes.faceDataCount;
    return IFX_OK;
}

IFXRESULT CIFXAuthorMesh::Deallocate() {
    m_faces.reset();
    m_positions.reset();
    m_normals.reset();
    for (auto& a : m_colours)
        a.reset();
    for (auto& a : m_texCoords)
        a.reset();
    m_cornerData.reset();
    m_faceData.reset();
    m_weights.reset();
    m_flags.reset();
    m_faceCount = m_positionCount = m_normalCount = 0;
    std::fill_n(m_colourCounts, IFX_AUTHOR_MAX_LAYERS, 0u);
    std::fill_n(m_texCoordCounts, IFX_AUTHOR_MAX_LAYERS, 0u);
    m_cornerDataCount = m_faceDataCount = 0;
    return IFX_OK;
}

// Gives the sizes passed to Allocate, not the current counts that the setters may have changed
// since.
IFXRESULT CIFXAuthorMesh::CopySizes(AuthorMeshSizes* out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    *out = m_sizes;
    return IFX_OK;
}

IFXRESULT CIFXAuthorMesh::FaceAt(std::uint32_t index, FaceRef* out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    // Compared with the current count, so lowering it through SetFaceCount hides the later faces
    // but keeps their records.
    if (index >= m_faceCount)
        return IFX_E_INVALID_VALUE;
    // Reached only if SetFaceCount raised the count while no faces were allocated; an empty mesh
    // already fails the index test.
    if (!m_faces)
        return IFX_E_NOT_INITIALIZED;
    out->record = m_faces.get() + std::size_t{index} * m_layout.recordSize;
    out->layout = &m_layout;
    out->sizes = &m_sizes;
    return IFX_OK;
}

std::uint32_t CIFXAuthorMesh::UsedMaterialCount() {
    if (!m_faces)
        return 0;
    // Any material id counts, not only those below a fixed table size.
    std::vector<std::uint32_t> ids;
    ids.reserve(m_faceCount);
    for (std::uint32_t f = 0; f < m_faceCount; ++f)
        ids.push_back(*reinterpret_cast<const std::uint32_t*>(m_faces.get() + std::size_t{f} * m_layout.recordSize +
                                                              m_layout.materialId));
    // std::unique drops only neighbouring duplicates, hence the sort: 5, 2, 5 becomes 2, 5, 5 and
    // counts as 2 materials. Every face needs its material written beforehand.
    std::sort(ids.begin(), ids.end());
    return static_cast<std::uint32_t>(std::unique(ids.begin(), ids.end()) - ids.begin());
}

IFXRESULT CIFXAuthorMesh::SetPositionFlag(std::uint32_t position, std::uint8_t value) {
    // The limit is the allocated count, so positions hidden by a lower current count keep their
    // flags within reach. An index past it gives the same error as a mesh without flags.
    if (!m_flags || position >= m_sizes.positionCount)
        return IFX_E_NOT_INITIALIZED;
    m_flags[position] = value;
    return IFX_OK;
}

std::uint8_t CIFXAuthorMesh::PositionFlag(std::uint32_t position) {
    if (!m_flags || position >= m_sizes.positionCount)
        return 0;
    return m_flags[position];
}

std::uint32_t CIFXAuthorMesh::FlaggedPositionCount() {
    if (!m_flags)
        return 0;
    return static_cast<std::uint32_t>(
        std::count_if(m_flags.get(), m_flags.get() + m_sizes.positionCount, [](std::uint8_t b) { return b != 0; }));
}

IFXRESULT CIFXAuthorMesh::AllocateWeights(std::uint32_t position, std::uint32_t count) {
    if (!m_weights)
        return IFX_E_NOT_INITIALIZED;
    if (position >= m_positionCount)
        return IFX_E_INVALID_VALUE;
    std::vector<AuthorWeight>& list = m_weights[position];
    list.clear();
    try {
        list.assign(count, AuthorWeight{});
    } catch (const std::bad_alloc&) {
        // Lack of memory leaves the list empty and still answers IFX_OK; the caller notices when
        // SetWeight refuses slot 0.
        list.clear();
    }
    return IFX_OK;
}

IFXRESULT CIFXAuthorMesh::SetWeight(std::uint32_t position, std::uint32_t slot, std::int32_t bone, float weight) {
    if (!m_weights)
        return IFX_E_NOT_INITIALIZED;
    if (position >= m_sizes.positionCount || slot >= m_weights[position].size())
        return IFX_E_INVALID_VALUE;
    m_weights[position][slot] = AuthorWeight{bone, weight};
    return IFX_OK;
}

// Null means no weights, whether the list is empty or was never allocated. The pointer lasts until
// AllocateWeights is called again for this position or the mesh is deallocated.
AuthorWeight* CIFXAuthorMesh::WeightListAt(std::uint32_t position) {
    if (!m_weights || position >= m_sizes.positionCount || m_weights[position].empty())
        return nullptr;
    return m_weights[position].data();
}

IFXRESULT CIFXAuthorMesh::CopyWeights(std::uint32_t position, std::uint32_t capacity, std::int32_t* bones,
                                      float* weights) {
    if (!m_weights || position >= m_sizes.positionCount)
        return IFX_E_INVALID_VALUE;
    const std::vector<AuthorWeight>& list = m_weights[position];
    // Checked before anything is copied: a list of 3 with a capacity of 2 fails and leaves both
    // arrays untouched. Capacity counts entries, not bytes.
    if (capacity < list.size())
        return IFX_E_INVALID_VALUE;
    // Null arrays are accepted for a position without weights, since nothing would be written.
    if (!list.empty() && (!bones || !weights))
        return IFX_E_INVALID_POINTER;
    for (std::size_t i = 0; i < list.size(); ++i) {
        bones[i] = list[i].bone;
        weights[i] = list[i].weight;
    }
    return IFX_OK;
}

IFXRESULT CIFXAuthorMesh::FirstLabel(IFXString* out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    *out = m_firstLabel;
    return IFX_OK;
}

IFXRESULT CIFXAuthorMesh::SetFirstLabel(const IFXString* label) {
    // Only a null pointer is refused; the text is not checked.
    if (!label)
        return IFX_E_INVALID_POINTER;
    m_firstLabel = *label;
    return IFX_OK;
}

IFXRESULT CIFXAuthorMesh::SecondLabel(IFXString* out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    *out = m_secondLabel;
    return IFX_OK;
}

IFXRESULT CIFXAuthorMesh::SetSecondLabel(const IFXString* label) {
    if (!label)
        return IFX_E_INVALID_POINTER;
    m_secondLabel = *label;
    return IFX_OK;
}
