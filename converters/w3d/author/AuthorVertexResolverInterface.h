// Which compiled vertices each authoring position became, and back, through
// a chain of maps.
#pragma once

#include "converters/w3d/author/AuthorMeshGroupInterface.h"

class CIFXMeshSet;
class CIFXVertexMap;

inline constexpr IFXGUID IID_AuthorVertexResolverInterface = {
    0x965F4A25, 0x3265, 0x11D4, {0x87, 0x36, 0xA8, 0xE6, 0x48, 0x65, 0xD5, 0x70}};

class AuthorVertexResolverInterface : public BaseInterface {
public:
    // levels: each a map whose pairs are the (row, index) of the next level;
    // the last one's pairs are (compiled mesh, vertex).
    virtual IFXRESULT Resolve(AuthorMeshGroupInterface* group, const CIFXMeshSet* meshSet, std::uint32_t levelCount,
                              const CIFXVertexMap* const* levels) = 0;
    virtual std::int32_t VertexCountOf(std::uint32_t mesh, std::uint32_t position) = 0;
    virtual IFXRESULT VertexOf(std::uint32_t mesh, std::uint32_t position, std::uint32_t k, std::uint32_t* outMesh,
                               std::uint32_t* outVertex) = 0;
    virtual std::int32_t PositionCountOf(std::uint32_t mesh, std::uint32_t vertex) = 0;
    virtual IFXRESULT PositionOf(std::uint32_t mesh, std::uint32_t vertex, std::uint32_t k, std::uint32_t* outMesh,
                                 std::uint32_t* outPosition) = 0;

protected:
    ~AuthorVertexResolverInterface() = default;
};
