// Integer extent.
#pragma once

#include <cstdint>

// Holds a width and height, zero by default and unchecked, with a virtual destructor for derived
// classes.
class CqvSize {
public:
    CqvSize() = default;
    CqvSize(std::int32_t w, std::int32_t h) : width(w), height(h) {}
    CqvSize(const CqvSize&) = default;
    CqvSize& operator=(const CqvSize&) = default;
    virtual ~CqvSize() = default;

    std::int32_t width = 0;
    std::int32_t height = 0;
};
