/*
 * Opens and closes the calling thread's journal and hands kept entity memory back to the pool of
 * its kind.
 */
#include "mesh/CqvEntityJournal.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvEntityPool.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"

CqvEntityJournal::CqvEntityJournal() {
    // A journal made while another is open stays closed and notes nothing; closing it leaves the
    // outer one current.
    if (s_current == nullptr) {
        s_current = this;
        m_open = true;
    }
}

CqvEntityJournal::~CqvEntityJournal() {
    Close();
}

void CqvEntityJournal::Close() {
    if (m_open && s_current == this)
        s_current = nullptr;
    m_open = false;
}

// Goes straight to the pool, so no destructor runs and an open journal notes nothing.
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
