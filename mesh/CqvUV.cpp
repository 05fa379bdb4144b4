/*
 * Routes new and delete of CqvUV through its pool and tells the current journal, if any, of both.
 */
#include "mesh/CqvUV.h"

#include "mesh/CqvEntityJournal.h"
#include "mesh/CqvEntityPool.h"

void* CqvUV::operator new(std::size_t) {
    void* pointer = CqvEntityPool<CqvUV>::Instance().Allocate();
    if (CqvEntityJournal* journal = CqvEntityJournal::Current())
        journal->NoteCreated(CqvEntityJournal::kUV, pointer);
    return pointer;
}

void CqvUV::operator delete(void* pointer) {
    if (CqvEntityJournal* journal = CqvEntityJournal::Current(); journal && pointer) {
        // Only noted: the slot does not go back to the pool on this path.
        journal->NoteDeleted(CqvEntityJournal::kUV, pointer);
        return;
    }
    CqvEntityPool<CqvUV>::Instance().Release(pointer);
}
