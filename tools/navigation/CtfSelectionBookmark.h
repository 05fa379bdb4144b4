// One stored selection: the scene's selection mode and what was selected in
// it, objects by id or components by mesh id and index.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

class CtfSelectionBookmark {
public:
    using ComponentMap = std::map<std::int32_t, std::vector<int>>;

    // Empties the lists; the mode stays until the next store.
    void Clear() {
        objectIds.clear();
        faces.clear();
        edges.clear();
        vertices.clear();
    }

    // 0 for a bookmark never stored.
    std::int32_t mode = 0;
    std::vector<std::int32_t> objectIds;
    ComponentMap faces;
    ComponentMap edges;
    ComponentMap vertices;
};
