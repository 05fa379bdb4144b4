// A reference-counted rendering context with its list space.
#pragma once

#include "foundation/core/CqvSharedObject.h"
#include "gl/CoglContext.h"
#include "gl/CqvglListSpace.h"

class CqvglContext : public CqvSharedObject, public CoglContext {
public:
    CoglListSpace* GetListSpace() const override { return m_listSpace; }
    CqvglListSpace* GetSharedListSpace() const { return m_listSpace; }
    bool IsDoubleBuffered() const { return m_doubleBuffered; }

protected:
    // Both getters return this one pointer, null until a derived class sets it: the first as a
    // plain CoglListSpace, the second as the reference-counted type.
    CqvglListSpace* m_listSpace = nullptr;
    bool m_doubleBuffered = false;
};
