// A pixel format by its index among the device's formats (from 1; 0 is none).
#pragma once

#include <cstdint>

#include "gl/CqvPixelFormat.h"

class CbnPixelFormat : public CqvPixelFormat {
public:
    CbnPixelFormat() = default;
    explicit CbnPixelFormat(std::int32_t index) : m_index(index) {}
    void Clear() override { m_index = 0; }
    bool IsValid() const override { return m_index > 0; }

    std::int32_t m_index = 0;
};
