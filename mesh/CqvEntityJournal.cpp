#include "mesh/CqvEntityJournal.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvEntityPool.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"

namespace {

thread_local CqvEntityJournal* t_current = nullptr;

} // namespace

CqvEntityJournal::CqvEntityJournal() {
    if (t_current == nullptr) {
        t_current = this;
        m_open = true;
    }
}

CqvEntityJournal::~CqvEntityJournal() {
    Close();
}

void CqvEntityJournal::Close() {
    if (m_open && t_current == this)
        t_current = nullptr;
    m_open = false;
}

CqvEntityJournal* CqvEntityJournal::Current() {
    return t_current;
}

void CqvEntityJournal::Release(Kind kind, void* pointer) {
    switch (kind) {
    case kVertex:
        CqvEntityPool<CqvVertex>::Instance().Release(pointer);
        break;
    case kEdge:
        CqvEntityPool<CqvEdge>::Instance().Release(pointer);
        break;
    case kFace:
        CqvEntityPool<CqvFace>::Instance().Release(pointer);
        break;
    case kHalfEdge:
        CqvEntityPool<CqvHalfEdge>::Instance().Release(pointer);
        break;
    case kUV:
        CqvEntityPool<CqvUV>::Instance().Release(pointer);
        break;
    case kKinds:
        break;
    }
}
