#include "mesh/CqvHalfEdge.h"

#include "mesh/CqvEntityJournal.h"
#include "mesh/CqvEntityPool.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"

CqvHalfEdge::CqvHalfEdge(CqvEdge* e, CqvVertex* from) {
    // Nothing of an earlier half-edge in the same place, even where its
    // memory was handed back without its destructor.
    uvs.Reset();
    Init();
    edge = e;
    origin = from;
    if (from) {
        if (!from->halfEdge)
            from->halfEdge = this;
        from->halfEdges.Add(this);
    }
}

CqvHalfEdge::~CqvHalfEdge() {
    Init();
    uvs.Reset();
}

void* CqvHalfEdge::operator new(std::size_t) {
    void* pointer = CqvEntityPool<CqvHalfEdge>::Instance().Allocate();
    if (CqvEntityJournal* journal = CqvEntityJournal::Current())
        journal->NoteCreated(CqvEntityJournal::kHalfEdge, pointer);
    return pointer;
}

void CqvHalfEdge::operator delete(void* pointer) {
    if (CqvEntityJournal* journal = CqvEntityJournal::Current(); journal && pointer) {
        journal->NoteDeleted(CqvEntityJournal::kHalfEdge, pointer);
        return;
    }
    CqvEntityPool<CqvHalfEdge>::Instance().Release(pointer);
}

CqvUV* CqvHalfEdge::FindCurrentUV() const {
    return FindUV(channel);
}

void CqvHalfEdge::SetUV(int ch, CqvUV* uv) {
    uvs.Set(ch, uv);
}

bool CqvHalfEdge::GetUVCoords(int ch, CqvVect3<double>& out) const {
    const CqvUV* uv = FindUV(ch);
    if (!uv)
        return false;
    out = CqvVect3<double>(uv->u, uv->v, uv->w);
    return true;
}

void CqvHalfEdge::CopyUVFrom(const CqvHalfEdge* other) {
    if (!other)
        return;
    if (CqvUV* uv = other->GetCurrentUV())
        SetUV(0, uv);
}

static_assert(sizeof(CqvHalfEdge) == CqvEntityStride<CqvHalfEdge>::value);
