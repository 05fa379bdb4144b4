// The reference-count face of a graph node: the set of its fathers. A node
// deletes itself when the last father lets go.
#pragma once

#include "calibration/graph/nodes/CqvEFatherSet.h"

class CqvERefCount {
public:
    virtual const char* GetClassName() const { return "CqvERefCount"; }
    virtual bool IsReservedA() const { return false; }
    virtual void SetReservedA(bool) {}
    virtual bool IsReservedB() const { return false; }
    virtual void SetReservedB(bool) {}
    virtual ~CqvERefCount() = default;
    virtual bool HasNoFathers() const = 0;
    // Deletes this object when no father holds it; the caller must not use
    // it afterwards unless it knows another father still does.
    virtual void ReleaseIfUnreferenced();

protected:
    CqvERefCount() = default;
    CqvERefCount(const CqvERefCount&) = delete;
    CqvERefCount& operator=(const CqvERefCount&) = delete;

    // Ordered by address; its size is the reference count.
    CqvEFatherSet m_fathers;
};
