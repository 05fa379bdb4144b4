// Reference-counted base of shared resources. The count belongs to the
// object, not to its value: copies start at 0 and assignment keeps it.
#pragma once

#include <cstdint>

class CqvSharedObject {
public:
    CqvSharedObject() = default;
    CqvSharedObject(const CqvSharedObject&) : m_refCount(0) {}
    CqvSharedObject& operator=(const CqvSharedObject&) { return *this; }
    virtual ~CqvSharedObject() = 0;
    // Deletes the object through its virtual destructor.
    virtual void Delete();

    std::int32_t GetRefCount() const { return m_refCount; }
    std::int32_t Retain() { return ++m_refCount; }
    // The new count; 0 when this release deleted the object, which then no
    // longer exists. An object never retained is deleted at once.
    std::int32_t Release();

private:
    std::int32_t m_refCount = 0;
};
