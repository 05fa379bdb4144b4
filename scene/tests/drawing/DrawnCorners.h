// The floats of every corner a smooth drawer draws, in drawing order: the
// corners it draws by index looked up in its entries, then the entries past
// them, drawn as they are.
#pragma once

#include "scene/drawing/CglSmoothDrawer.h"

#include <cstdint>
#include <vector>

namespace scenetest {

inline std::vector<float> DrawnCorners(const CglSmoothDrawer& drawer) {
    const int floats = CglFaceDrawer::FloatsPerVertex(drawer.GetFormat());
    const float* array = drawer.GetArray();
    const std::int64_t entries = drawer.GetUsedCount() / floats;
    std::vector<float> corners;
    for (std::int64_t k = 0; k < drawer.GetIndexedCount(); ++k) {
        const std::uint32_t i = drawer.GetIndices()[k];
        if (i >= drawer.GetIndexedEntryCount() || i >= entries)
            return {}; // an index past the entries: nothing that compares equal
        corners.insert(corners.end(), array + i * floats, array + (i + 1) * floats);
    }
    corners.insert(corners.end(), array + drawer.GetIndexedEntryCount() * floats, array + entries * floats);
    return corners;
}

} // namespace scenetest
