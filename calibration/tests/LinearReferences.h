// Reference values of the linear estimators on the synthetic scenes, written
// by data/make_linear_fixtures.py with OpenCV 4.6 (solvePnP,
// findEssentialMat with recoverPose, triangulatePoints,
// decomposeProjectionMatrix) and numpy (lstsq for the 2-D fits).
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

struct LinearReference {
    std::string kind;           // "solvepnp", "essential", "triangulate", "fit", "decompose"
    std::string scene;          // "ring" or "box"
    std::vector<int> keys;      // the integers after the scene name
    std::vector<double> values; // the reals that follow
};

// Key counts per kind: solvepnp noisy shot; essential noisy a b; triangulate
// noisy a b point; fit noisy a b kind; decompose shot.
inline std::vector<LinearReference> LoadLinearReferences() {
    const std::string path = std::string(TF_TEST_DATA_DIR) + "/linear_references.txt";
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::vector<LinearReference> result;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        LinearReference r;
        fields >> r.kind >> r.scene;
        const int keys = r.kind == "solvepnp" ? 2 : r.kind == "essential" ? 3 : r.kind == "decompose" ? 1 : 4;
        for (int i = 0; i < keys; ++i) {
            int k;
            fields >> k;
            r.keys.push_back(k);
        }
        double v;
        while (fields >> v)
            r.values.push_back(v);
        result.push_back(r);
    }
    return result;
}

inline std::vector<LinearReference> ReferencesOf(const std::string& kind) {
    std::vector<LinearReference> result;
    for (auto& r : LoadLinearReferences())
        if (r.kind == kind)
            result.push_back(r);
    return result;
}
