// Anything the image cache can hold: it reports the bytes it occupies.
#pragma once

#include <cstdint>

class CqvCachedObject {
public:
    virtual ~CqvCachedObject();
    // Bytes the object occupies; must not change while a cache holds it.
    virtual std::int64_t GetSize() const = 0;
};
