// One side of an edge: the corner of a face loop, with its texture
// coordinates per mapping channel.
#pragma once

#include "foundation/geometry/CqvVect3.h"
#include "mesh/CqvEntityLink.h"
#include "mesh/CqvUVSlots.h"

#include <cstddef>
#include <cstdint>

class CqvEdge;
class CqvFace;
class CqvUV;
class CqvVertex;

class CqvHalfEdge {
public:
    CqvHalfEdge(CqvEdge* e, CqvVertex* from);
    ~CqvHalfEdge();
    CqvHalfEdge(const CqvHalfEdge&) = delete;
    CqvHalfEdge& operator=(const CqvHalfEdge&) = delete;

    static void* operator new(std::size_t size);
    static void operator delete(void* pointer);

    void Init();
    CqvUV* FindUV(int ch) const { return uvs.Get(ch); }
    CqvUV* GetCurrentUV() const { return FindUV(channel); }
    void SetUV(int ch, CqvUV* uv);
    bool GetUVCoords(int ch, CqvVect3<double>& out) const;
    bool GetCurrentUVCoords(CqvVect3<double>& out) const { return GetUVCoords(channel, out); }
    void CopyUVFrom(const CqvHalfEdge* other);

    // A free half-edge keeps its pool link in place of previous.
    union {
        CqvLink<CqvHalfEdge> previous;
        std::uint32_t poolLink;
    };
    CqvLink<CqvHalfEdge> next;
    CqvLink<CqvHalfEdge> twin;
    CqvLink<CqvFace> face;
    CqvLink<CqvEdge> edge;
    CqvLink<CqvVertex> origin;
    CqvUVSlots uvs;
    std::int32_t channel;
};
