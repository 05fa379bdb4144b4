// While a journal is open on a thread, the mesh entities allocated there are
// noted, and those deleted are noted and keep their memory instead of going
// back to their pool. An edit's undo record uses this to bring deleted
// entities back at their own addresses and to drop the ones the edit made.
#pragma once

#include <vector>

class CqvEntityJournal {
public:
    enum Kind { kVertex, kEdge, kFace, kHalfEdge, kUV, kKinds };

    // Opens on the calling thread; journals do not nest (the outer one wins).
    CqvEntityJournal();
    ~CqvEntityJournal();
    CqvEntityJournal(const CqvEntityJournal&) = delete;
    CqvEntityJournal& operator=(const CqvEntityJournal&) = delete;

    // Stops noting; what was noted stays.
    void Close();
    bool IsOpen() const { return m_open; }

    const std::vector<void*>& Created(Kind kind) const { return m_created[kind]; }
    const std::vector<void*>& Deleted(Kind kind) const { return m_deleted[kind]; }

    // The journal open on this thread, or null; asked at every entity's
    // allocation, so it stays inline.
    static CqvEntityJournal* Current() { return s_current; }
    // Gives destroyed memory back to its pool.
    static void Release(Kind kind, void* pointer);

    // For the entities' own allocation. Out of line, so that an allocation
    // with no journal keeps few registers.
    [[gnu::noinline]] void NoteCreated(Kind kind, void* pointer) { m_created[kind].push_back(pointer); }
    void NoteDeleted(Kind kind, void* pointer) { m_deleted[kind].push_back(pointer); }

private:
    std::vector<void*> m_created[kKinds];
    std::vector<void*> m_deleted[kKinds];
    bool m_open = false;
    static inline thread_local CqvEntityJournal* s_current = nullptr;
};
