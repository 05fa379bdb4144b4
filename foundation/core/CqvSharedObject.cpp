/*
 * Counts the holders of a shared object and destroys it when a release leaves none.
 */
#include "foundation/core/CqvSharedObject.h"

// A pure virtual destructor still needs a body, because derived destructors call it.
CqvSharedObject::~CqvSharedObject() = default;

void CqvSharedObject::Delete() {
    delete this;
}

std::int32_t CqvSharedObject::Release() {
    const std::int32_t count = --m_refCount;
    if (count > 0)
        return count;
    Delete();
    return 0;
}
