/*
 * Keeps one mesh as two malloc blocks, interleaved vertices and index triples, and fills, grows,
 * copies and recolours them. The attribute word drives everything: AllocateMesh turns it into byte
 * offsets and a stride, and the getters, copies and colour swaps then address a vertex as base +
 * index * stride + offset. CopyFrom and CopyRange first ask the source for its CIFXMesh through
 * QueryMesh, then copy whole blocks when both layouts agree and field by field when they don't.
 * Capacities give the size of the arrays and bound the copies, while the counts say how much is in
 * use.
 */
#include "converters/w3d/mesh/CIFXMesh.h"

#include "converters/w3d/mesh/IFXMeshFactory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Zero bytes is no allocation and no failure.
bool AllocateBytes(std::size_t bytes, void** out) {
    *out = nullptr;
    // malloc may return null for zero bytes, which the test at the end would take for a lack of
    // memory.
    if (bytes == 0)
        return true;
    *out = std::malloc(bytes);
    return *out != nullptr;
}

// Sorts an attribute word into a code from 0 to 3; the colour bits play no part. For example 0x3
// (positions, normals) gives 1, 0x13 (one layer added) gives 3, 0x11 (positions and one layer)
// gives 2, and 0x21 (two layers, no normals) gives 0.
std::uint32_t FormatCode(std::uint32_t attributes) {
    const bool positions = (attributes & IFX_MESH_POSITIONS) != 0;
    const bool normals = (attributes & IFX_MESH_NORMALS) != 0;
    const std::uint32_t layers = IFXMeshLayerCount(attributes);
    if (positions && normals)
        return layers == 0 ? 1 : 3;
    if (positions && layers == 1)
        return 2;
    return 0;
}

}  // namespace

CIFXMesh::~CIFXMesh() {
    FreeArrays();
}

// Clears the pointers so that a later null test or second call is harmless. Counts and capacities
// are not touched, so a caller that keeps the mesh has to set them itself.
void CIFXMesh::FreeArrays() {
    std::free(m_vertices);
    std::free(m_faces);
    m_vertices = nullptr;
    m_faces = nullptr;
}

// Places the fields one after another and leaves their end as the stride. Word 0x13 gives position
// 0, normal 12, diffuse, specular and texture all 24, and stride 32. A missing field gets the
// offset of whatever follows it, so an offset alone does not show that a field exists; the
// attribute bit does.
void CIFXMesh::ComputeLayout(std::uint32_t attributes) {
    // The factory is asked here and nowhere else in this class, so it must be set before
    // AllocateMesh for its layout kind to count. Without one the interleaved layout is used.
    const std::uint32_t kind = m_factory != nullptr ? m_factory->LayoutKind() : 0;
    // A zero stride makes the vertex array zero bytes long: AllocateMesh then succeeds with
    // m_vertices null but a capacity that may be above zero.
    if (kind > 1) {
        m_stride = 0;
        return;
    }
    std::uint32_t at = 0;
    m_positionOffset = 0;
    if (attributes & IFX_MESH_POSITIONS)
        at += 12;
    m_normalOffset = static_cast<std::uint8_t>(at);
    if (attributes & IFX_MESH_NORMALS)
        at += 12;
    m_diffuseOffset = static_cast<std::uint8_t>(at);
    if (attributes & IFX_MESH_DIFFUSE)
        at += 4;
    m_specularOffset = static_cast<std::uint8_t>(at);
    if (attributes & IFX_MESH_SPECULAR)
        at += 4;
    m_textureOffset = static_cast<std::uint8_t>(at);
    at += 8 * IFXMeshLayerCount(attributes);
    m_stride = at;
}

std::uint32_t* CIFXMesh::GetAttributes(std::uint32_t* out) const {
    if (out != nullptr)
        *out = m_attributes;
    return out;
}

// A face is three 32-bit indices, hence 12 bytes. A mesh without faces still succeeds, with a null
// pointer.
IFXRESULT CIFXMesh::GetFaceLayout(IFXIterator* out) const {
    if (out == nullptr)
        return IFX_E_INVALID_POINTER;
    out->stride = 12;
    out->pointer = reinterpret_cast<std::uint8_t*>(m_faces);
    return IFX_OK;
}

IFXRESULT CIFXMesh::GetVertexLayout(IFXVertexLayout* out) const {
    if (out == nullptr)
        return IFX_E_INVALID_POINTER;
    out->stride = m_stride;
    out->data = m_vertices;
    out->attributes = m_attributes;
    out->positionOffset = m_positionOffset;
    out->spare = m_spare;
    out->normalOffset = m_normalOffset;
    out->diffuseOffset = m_diffuseOffset;
    out->specularOffset = m_specularOffset;
    out->textureOffset = m_textureOffset;
    // Fits a byte: all four fields and fifteen layers come to 32 + 15 * 8 = 152.
    out->strideByte = static_cast<std::uint8_t>(m_stride);
    out->spare2 = 0;
    return IFX_OK;
}

// Shared by the per-field getters. Without a vertex array the pointer stays null instead of
// becoming a bare offset, so callers can test it; the result is still IFX_OK.
static IFXRESULT FillIterator(IFXIterator* out, std::uint32_t stride, std::uint8_t* base,
                              std::uint32_t offset) {
    if (out == nullptr)
        return IFX_E_INVALID_POINTER;
    out->stride = stride;
    out->pointer = base != nullptr ? base + offset : nullptr;
    return IFX_OK;
}

IFXRESULT CIFXMesh::GetPositions(IFXIterator* out) const {
    return FillIterator(out, m_stride, m_vertices, m_positionOffset);
}

IFXRESULT CIFXMesh::GetNormals(IFXIterator* out) const {
    return FillIterator(out, m_stride, m_vertices, m_normalOffset);
}

IFXRESULT CIFXMesh::GetDiffuse(IFXIterator* out) const {
    return FillIterator(out, m_stride, m_vertices, m_diffuseOffset);
}

// Layers lie 8 bytes apart within the vertex: with texture offset 24, layer 2 starts at byte 40.
IFXRESULT CIFXMesh::GetTexCoords(IFXIterator* out, std::uint32_t layer) const {
    return FillIterator(out, m_stride, m_vertices, m_textureOffset + 8u * layer);
}

// Discards the old arrays before asking for new ones, so earlier contents are lost even on
// failure. Counts start equal to the capacities; callers using fewer elements lower them
// afterwards.
IFXRESULT CIFXMesh::AllocateMesh(std::uint32_t attributes, std::uint32_t vertexCount,
                                 std::uint32_t faceCount) {
    m_vertexCount = m_vertexCapacity = vertexCount;
    m_faceCount = m_faceCapacity = faceCount;
    m_attributes = attributes;
    // Must come before the allocation, which takes its size from the stride computed here.
    ComputeLayout(attributes);
    m_vertexFormat = FormatCode(attributes);
    FreeArrays();
    void* vertices = nullptr;
    void* faces = nullptr;
    const bool vertexOk = AllocateBytes(std::size_t{vertexCount} * m_stride, &vertices);
    const bool faceOk = AllocateBytes(std::size_t{faceCount} * 12, &faces);
    // One of the two requests may have succeeded, so both blocks are released; free accepts null.
    if (!vertexOk || !faceOk) {
        std::free(vertices);
        std::free(faces);
        m_vertexCount = m_vertexCapacity = m_faceCount = m_faceCapacity = 0;
        return IFX_E_OUT_OF_MEMORY;
    }
    m_vertices = static_cast<std::uint8_t*>(vertices);
    m_faces = static_cast<std::uint32_t*>(faces);
    return IFX_OK;
}

// Each array is handled by itself: a new block is filled before the old one is freed, so a failed
// request leaves that array usable. If the vertices fail after the faces have grown, the faces
// stay grown with a matching capacity. Added elements are uninitialised.
IFXRESULT CIFXMesh::Reserve(std::uint32_t faceCapacity, std::uint32_t vertexCapacity) {
    if (faceCapacity > m_faceCapacity) {
        void* faces = nullptr;
        if (!AllocateBytes(std::size_t{faceCapacity} * 12, &faces))
            return IFX_E_OUT_OF_MEMORY;
        // The whole old capacity is kept, not just the count, because elements beyond the count
        // may belong to a higher resolution.
        if (m_faces != nullptr)
            std::memcpy(faces, m_faces, std::size_t{m_faceCapacity} * 12);
        std::free(m_faces);
        m_faces = static_cast<std::uint32_t*>(faces);
        m_faceCapacity = faceCapacity;
    }
    if (vertexCapacity > m_vertexCapacity) {
        void* vertices = nullptr;
        if (!AllocateBytes(std::size_t{vertexCapacity} * m_stride, &vertices))
            return IFX_E_OUT_OF_MEMORY;
        if (m_vertices != nullptr)
            std::memcpy(vertices, m_vertices, std::size_t{m_vertexCapacity} * m_stride);
        std::free(m_vertices);
        m_vertices = static_cast<std::uint8_t*>(vertices);
        m_vertexCapacity = vertexCapacity;
    }
    return IFX_OK;
}

// Both ends are inclusive and must lie below the capacity of either mesh; the callers see to that.
// Each side uses its own offsets and stride. Copying from word 0x1 (stride 12) to 0x3 (stride 24)
// moves the positions and leaves the target's normals as they were.
void CIFXMesh::CopyCommonVertices(const CIFXMesh& source, std::uint32_t first,
                                  std::uint32_t last) {
    if (m_vertices == nullptr || source.m_vertices == nullptr)
        return;
    const std::uint32_t common = m_attributes & source.m_attributes;
    const std::uint32_t layers =
        std::min(IFXMeshLayerCount(m_attributes), IFXMeshLayerCount(source.m_attributes));
    for (std::uint32_t v = first; v <= last; ++v) {
        std::uint8_t* to = m_vertices + std::size_t{v} * m_stride;
        const std::uint8_t* from = source.m_vertices + std::size_t{v} * source.m_stride;
        if (common & IFX_MESH_POSITIONS)
            std::memcpy(to + m_positionOffset, from + source.m_positionOffset, 12);
        if (common & IFX_MESH_NORMALS)
            std::memcpy(to + m_normalOffset, from + source.m_normalOffset, 12);
        if (common & IFX_MESH_DIFFUSE)
            std::memcpy(to + m_diffuseOffset, from + source.m_diffuseOffset, 4);
        for (std::uint32_t l = 0; l < layers; ++l)
            std::memcpy(to + m_textureOffset + 8 * l, from + source.m_textureOffset + 8 * l, 8);
    }
}

// Copies inclusive ranges to the same indices in this mesh, growing it where needed; the counts
// stay as they are. A missing source counts as nothing to copy and succeeds. With a source
// capacity of 10, vertices 4 to 20 become 4 to 9, so this mesh gets room for at least 10 and six
// are written.
IFXRESULT CIFXMesh::CopyRange(CIFXMesh* source, std::uint32_t firstVertex,
                              std::uint32_t lastVertex, std::uint32_t firstFace,
                              std::uint32_t lastFace) {
    CIFXMesh* from = nullptr;
    if (source == nullptr || IFXFAILURE(source->QueryMesh(IFX_MESH_QUERY_ID, &from)) ||
        from == nullptr)
        return IFX_OK;
    // Ends past the source are clipped; an empty range is skipped.
    const bool copyVertices = from->m_vertexCapacity > 0 && lastVertex >= firstVertex &&
                              firstVertex < from->m_vertexCapacity;
    const bool copyFaces =
        from->m_faceCapacity > 0 && lastFace >= firstFace && firstFace < from->m_faceCapacity;
    // With a capacity of 0 this wraps to 0xFFFFFFFF, which does no harm because the copy flag
    // above is already false.
    lastVertex = std::min(lastVertex, from->m_vertexCapacity - 1);
    lastFace = std::min(lastFace, from->m_faceCapacity - 1);
    // Capacities are tested too, since a zero-stride mesh has null vertices and yet a layout of
    // its own.
    const bool fresh = m_vertices == nullptr && m_faces == nullptr && m_vertexCapacity == 0 &&
                       m_faceCapacity == 0;
    // An empty mesh takes over the source's layout; this has to precede Reserve, which multiplies
    // by the stride.
    if (fresh) {
        m_attributes = from->m_attributes;
        m_positionOffset = from->m_positionOffset;
        m_normalOffset = from->m_normalOffset;
        m_diffuseOffset = from->m_diffuseOffset;
        m_specularOffset = from->m_specularOffset;
        m_textureOffset = from->m_textureOffset;
        m_stride = from->m_stride;
        m_vertexFormat = from->m_vertexFormat;
    }
    const bool sameLayout = (m_attributes & 0xFF) == (from->m_attributes & 0xFF);
    // Grown first so that neither path writes past this mesh's arrays.
    const IFXRESULT r = Reserve(copyFaces ? lastFace + 1 : 0, copyVertices ? lastVertex + 1 : 0);
    if (IFXFAILURE(r))
        return r;
    // Equal attributes do not ensure equal strides, as the factory's layout kind can force a
    // stride of 0.
    if (sameLayout && m_stride == from->m_stride) {
        if (copyVertices && m_stride > 0)
            std::memcpy(m_vertices + std::size_t{firstVertex} * m_stride,
                        from->m_vertices + std::size_t{firstVertex} * m_stride,
                        std::size_t{lastVertex - firstVertex + 1} * m_stride);
    } else if (copyVertices) {
        CopyCommonVertices(*from, firstVertex, lastVertex);
    }
    if (copyFaces)
        std::memcpy(m_faces + std::size_t{firstFace} * 3, from->m_faces + std::size_t{firstFace} * 3,
                    std::size_t{lastFace - firstFace + 1} * 12);
    return IFX_OK;
}

// Copies as much as fits, allocating to the source's capacities if this mesh has no arrays but
// never growing existing ones. Unlike CopyRange, it treats a missing or empty source as an error.
IFXRESULT CIFXMesh::CopyFrom(CIFXMesh* source) {
    CIFXMesh* from = nullptr;
    if (source == nullptr || IFXFAILURE(source->QueryMesh(IFX_MESH_QUERY_ID, &from)) ||
        from == nullptr)
        return IFX_E_INVALID_POINTER;
    if (from == this)
        return IFX_OK;
    if (from->m_vertices == nullptr && from->m_faces == nullptr)
        return IFX_E_INVALID_POINTER;
    const bool noArrays = m_vertices == nullptr && m_faces == nullptr;
    if (noArrays) {
        std::uint32_t attributes = 0;
        from->GetAttributes(&attributes);
        const IFXRESULT r =
            AllocateMesh(attributes, from->VertexCapacity(), from->FaceCapacity());
        if (IFXFAILURE(r))
            return r;
    }
    // Can be false even after the allocation above, because that used this mesh's own factory for
    // the layout.
    const bool sameShape = m_vertexCapacity == from->m_vertexCapacity &&
                           m_faceCapacity == from->m_faceCapacity &&
                           (m_attributes & 0xFF) == (from->m_attributes & 0xFF) &&
                           m_stride == from->m_stride;
    if (sameShape) {
        // Same capacity and stride mean the same byte size, so if this array exists the source's
        // does too.
        if (m_vertices != nullptr)
            std::memcpy(m_vertices, from->m_vertices, std::size_t{m_vertexCapacity} * m_stride);
        if (m_faces != nullptr)
            std::memcpy(m_faces, from->m_faces, std::size_t{m_faceCapacity} * 12);
        m_vertexCount = from->m_vertexCount;
        m_faceCount = from->m_faceCount;
        m_vertexFormat = from->m_vertexFormat;
        return IFX_OK;
    }
    // Counts past this mesh's own capacity would let readers run off its arrays.
    m_vertexCount = std::min(from->m_vertexCount, m_vertexCapacity);
    m_faceCount = std::min(from->m_faceCount, m_faceCapacity);
    const std::uint32_t faces = std::min(m_faceCapacity, from->m_faceCapacity);
    if (faces > 0 && m_faces != nullptr && from->m_faces != nullptr)
        std::memcpy(m_faces, from->m_faces, std::size_t{faces} * 12);
    // Testing for zero keeps vertices - 1 from wrapping.
    const std::uint32_t vertices = std::min(m_vertexCapacity, from->m_vertexCapacity);
    if (vertices > 0)
        CopyCommonVertices(*from, 0, vertices - 1);
    return IFX_OK;
}

// Serves as a checked cast: the copy methods reach another mesh's private fields through the
// pointer returned here, so an override that refuses the id is turned away by them.
IFXRESULT CIFXMesh::QueryMesh(std::uint32_t id, CIFXMesh** out) {
    if (out == nullptr)
        return IFX_E_INVALID_POINTER;
    if (id != IFX_MESH_QUERY_ID) {
        *out = nullptr;
        return IFX_E_UNDEFINED;
    }
    *out = this;
    return IFX_OK;
}

// Exchanges the first and third byte of each colour, so 11 22 33 44 becomes 33 22 11 44. It runs
// over the capacity, not the count, so that vertices brought in by a higher resolution have the
// same order.
void CIFXMesh::SwapColour(std::uint32_t bit, std::uint8_t offset) {
    if ((m_attributes & bit) == 0 || m_vertices == nullptr)
        return;
    for (std::uint32_t v = 0; v < m_vertexCapacity; ++v) {
        std::uint8_t* colour = m_vertices + std::size_t{v} * m_stride + offset;
        std::swap(colour[0], colour[2]);
    }
}

// Its own inverse: a second call restores the bytes and puts the flag back.
IFXRESULT CIFXMesh::SwapDiffuseOrder() {
    SwapColour(IFX_MESH_DIFFUSE, m_diffuseOffset);
    m_diffuseSwapped = !m_diffuseSwapped;
    return IFX_OK;
}

IFXRESULT CIFXMesh::SwapSpecularOrder() {
    SwapColour(IFX_MESH_SPECULAR, m_specularOffset);
    m_specularSwapped = !m_specularSwapped;
    return IFX_OK;
}
