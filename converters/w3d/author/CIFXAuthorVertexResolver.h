// Records in both directions which compiled vertices each authoring position
// became.
#pragma once

#include "converters/w3d/author/AuthorVertexResolverInterface.h"
#include "converters/w3d/base/IFXComponent.h"

#include <utility>
#include <vector>

// Both tables hold, for a mesh and an element of it, a list of (mesh, element) pairs, and k in
// VertexOf and PositionOf picks one from 0 up to the matching count. The lists are not reduced to
// distinct pairs, so a vertex reached by two routes appears twice. A new Resolve replaces the
// contents, and the group, the mesh set and the maps are used only during that call, so later
// changes to them do not show in the tables.
class CIFXAuthorVertexResolver : public IFXComponentT<AuthorVertexResolverInterface> {
public:
    // The most pairs one position's set holds at any level.
    static constexpr std::size_t kSetLimit = 200;

    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT Resolve(AuthorMeshGroupInterface* group, const CIFXMeshSet* meshSet, std::uint32_t levelCount,
                      const CIFXVertexMap* const* levels) override;
    std::int32_t VertexCountOf(std::uint32_t mesh, std::uint32_t position) override;
    IFXRESULT VertexOf(std::uint32_t mesh, std::uint32_t position, std::uint32_t k, std::uint32_t* outMesh,
                       std::uint32_t* outVertex) override;
    std::int32_t PositionCountOf(std::uint32_t mesh, std::uint32_t vertex) override;
    IFXRESULT PositionOf(std::uint32_t mesh, std::uint32_t vertex, std::uint32_t k, std::uint32_t* outMesh,
                         std::uint32_t* outPosition) override;

private:
    using Pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    static std::int32_t CountOf(const std::vector<std::vector<Pairs>>& table, std::uint32_t a, std::uint32_t b);
    static IFXRESULT PairOf(const std::vector<std::vector<Pairs>>& table, std::uint32_t a, std::uint32_t b,
                            std::uint32_t k, std::uint32_t* outA, std::uint32_t* outB);

    std::vector<std::vector<Pairs>> m_toVertices;   // [authoring mesh][position]
    std::vector<std::vector<Pairs>> m_toPositions;  // [compiled mesh][vertex]
};
