// One side of an edge: the corner of a face loop, with its texture
// coordinates per mapping channel.
#pragma once

#include "foundation/CqvVect3.h"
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
    CqvUV* FindUV(int ch) const {
        const auto it = uvs.find(ch);
        return it == uvs.end() ? nullptr : it->second;
    }
    CqvUV* GetCurrentUV() const { return FindUV(channel); }
    void SetUV(int ch, CqvUV* uv);
    bool GetUVCoords(int ch, CqvVect3<double>& out) const;
    bool GetCurrentUVCoords(CqvVect3<double>& out) const { return GetUVCoords(channel, out); }
    void CopyUVFrom(const CqvHalfEdge* other);

    void* poolLink;
    CqvUVSlots uvs;
    std::int32_t channel;
    CqvHalfEdge* previous;
    CqvHalfEdge* next;
    CqvHalfEdge* twin;
    CqvFace* face;
    CqvEdge* edge;
    CqvVertex* origin;
};
