/*
 * Follows each authoring position through a chain of vertex maps to the compiled vertices it ends
 * up as, and stores the links in two tables. Resolve rebuilds both tables in one pass and must run
 * before the queries can find anything. The four query methods pass one table or the other to
 * CountOf and PairOf, which do the range checks.
 */
#include "converters/w3d/author/CIFXAuthorVertexResolver.h"

#include "converters/w3d/mesh/CIFXMesh.h"
#include "converters/w3d/mesh/CIFXMeshSet.h"
#include "converters/w3d/mesh/CIFXVertexMap.h"

#include <new>

IFXRESULT CIFXAuthorVertexResolver::GetInterface(const IFXGUID& id, void** out) {
    return IFXAnswerInterface(
        id, out,
        {{&IID_AuthorVertexResolverInterface, static_cast<AuthorVertexResolverInterface*>(this)},
         {&IID_BaseInterface, static_cast<AuthorVertexResolverInterface*>(this)}});
}

IFXRESULT CIFXAuthorVertexResolver::Resolve(AuthorMeshGroupInterface* group, const CIFXMeshSet* meshSet,
                                            std::uint32_t levelCount, const CIFXVertexMap* const* levels) {
    if (!group || !meshSet || (levelCount && !levels))
        return IFX_E_INVALID_POINTER;
    // The level pointers are checked before the tables are touched, so a bad argument leaves an
    // earlier result as it was.
    for (std::uint32_t l = 0; l < levelCount; ++l)
        if (!levels[l])
            return IFX_E_INVALID_POINTER;
    try {
        m_toVertices.assign(group->MeshCount(), {});
        m_toPositions.assign(meshSet->MeshCount(), {});
        // A missing compiled mesh keeps an empty row, and the bounds test further down then drops
        // its reverse links.
        for (std::uint32_t m = 0; m < meshSet->MeshCount(); ++m)
            if (const CIFXMesh* mesh = meshSet->Mesh(m))
                m_toPositions[m].resize(mesh->VertexCapacity());
        Pairs set, next;
        for (std::uint32_t i = 0; i < group->MeshCount(); ++i) {
            AuthorMeshInterface* mesh = group->MeshAt(i);
            if (!mesh)
                continue;
            const std::uint32_t positions = mesh->PositionCount();
            mesh->Release();
            m_toVertices[i].resize(positions);
            for (std::uint32_t e = 0; e < positions; ++e) {
                // The set starts as the position itself and is replaced once per level by the
                // pairs its members map to. If level 0 maps (0, 5) to (1, 2) and (1, 9), level 1
                // is asked about those two. With no levels the position maps to itself, and a
                // member without pairs drops out.
                set.assign(1, {i, e});
                for (std::uint32_t l = 0; l < levelCount; ++l) {
                    next.clear();
                    for (const auto& [row, index] : set) {
                        const std::uint32_t count = levels[l]->PairCount(row, index);
                        const CIFXVertexMap::Pair* pairs = levels[l]->Pairs(row, index);
                        // The limit covers the whole set of this level, not one member, so later
                        // members add nothing once it is full.
                        for (std::uint32_t k = 0; k < count && next.size() < kSetLimit; ++k)
                            next.push_back({pairs[k].mesh, pairs[k].vertex});
                    }
                    set.swap(next);
                }
                for (const auto& [cm, vertex] : set) {
                    m_toVertices[i][e].push_back({cm, vertex});
                    // A pair outside the compiled tables stays in the forward table; just its
                    // reverse link is left out.
                    if (cm < m_toPositions.size() && vertex < m_toPositions[cm].size())
                        m_toPositions[cm][vertex].push_back({i, e});
                }
            }
        }
    } catch (const std::bad_alloc&) {
        // Half-filled tables would disagree with each other, so both are emptied.
        m_toVertices.clear();
        m_toPositions.clear();
        return IFX_E_OUT_OF_MEMORY;
    }
    return IFX_OK;
}

// An unknown mesh gives the error code, an element beyond the mesh's row gives -1, and 0 means a
// known element without links.
std::int32_t CIFXAuthorVertexResolver::CountOf(const std::vector<std::vector<Pairs>>& table, std::uint32_t a,
                                               std::uint32_t b) {
    if (a >= table.size())
        return IFX_E_INVALID_VALUE;
    if (b >= table[a].size())
        return -1;
    return static_cast<std::int32_t>(table[a][b].size());
}

IFXRESULT CIFXAuthorVertexResolver::PairOf(const std::vector<std::vector<Pairs>>& table, std::uint32_t a,
                                           std::uint32_t b, std::uint32_t k, std::uint32_t* outA,
                                           std::uint32_t* outB) {
    if (!outA || !outB)
        return IFX_E_INVALID_POINTER;
    if (a >= table.size() || b >= table[a].size() || k >= table[a][b].size())
        return IFX_E_INVALID_VALUE;
    *outA = table[a][b][k].first;
    *outB = table[a][b][k].second;
    return IFX_OK;
}

std::int32_t CIFXAuthorVertexResolver::VertexCountOf(std::uint32_t mesh, std::uint32_t position) {
    return CountOf(m_toVertices, mesh, position);
}

IFXRESULT CIFXAuthorVertexResolver::VertexOf(std::uint32_t mesh, std::uint32_t position, std::uint32_t k,
                                             std::uint32_t* outMesh, std::uint32_t* outVertex) {
    return PairOf(m_toVertices, mesh, position, k, outMesh, outVertex);
}

std::int32_t CIFXAuthorVertexResolver::PositionCountOf(std::uint32_t mesh, std::uint32_t vertex) {
    return CountOf(m_toPositions, mesh, vertex);
}

IFXRESULT CIFXAuthorVertexResolver::PositionOf(std::uint32_t mesh, std::uint32_t vertex, std::uint32_t k,
                                               std::uint32_t* outMesh, std::uint32_t* outPosition) {
    return PairOf(m_toPositions, mesh, vertex, k, outMesh, outPosition);
}
