// The matrix record as OpenGL takes it: sixteen doubles, column by column.
#pragma once

#include <array>

#include "foundation/geometry/CqvMatrix4.h"

inline std::array<double, 16> sgToGLMatrix(const CqvMatrix4& m) {
    std::array<double, 16> out{};
    for (int i = 0; i < 16; ++i)
        out[static_cast<std::size_t>(i)] = m(i % 4, i / 4);
    return out;
}
