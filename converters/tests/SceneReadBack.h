// Reading an exported scene back and holding it against the document: the
// faces of every mesh object with their corners in the world (the document's
// own transforms), assimp as an outside reader, and the check that what a
// reader found lies face by face on the scene.
#pragma once

#include "converters/tests/ExternalTools.h"
#include "converters/tests/SceneExportTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace cvtest {

struct SceneFace {
    std::string object;
    std::vector<P3> corners; // in the world, in face order
};

// Every face of every mesh object, depth-first, parents first.
inline std::vector<SceneFace> WorldFaces(const std::string& path) {
    CqvmlParser parser;
    CqvmlDocument document;
    EXPECT_TRUE(parser.Parse(path, &document)) << path;
    std::vector<SceneFace> faces;
    std::function<void(const CqvmlSceneObject*, const AqvmlMatrix&)> walk =
        [&](const CqvmlSceneObject* object, const AqvmlMatrix& parent) {
            const AqvmlMatrix world = MatrixProduct(parent, qvmlTransformMatrix(object->GetTransform()));
            if (const CqvmlMesh* mesh = object->GetMesh())
                for (int f = 0; f < mesh->GetFaceCount(); ++f) {
                    SceneFace face{object->GetName(), {}};
                    for (int k = 0; k < mesh->GetFace(f)->GetVertexCount(); ++k) {
                        const CqvmlVertex* v = mesh->GetVertex(mesh->GetFace(f)->GetVertex(k) - 1);
                        const auto p = qvmlTransformPoint(world, {v->GetX(), v->GetY(), v->GetZ()});
                        face.corners.push_back(P3(p[0], p[1], p[2]));
                    }
                    faces.push_back(face);
                }
            for (int i = 0; i < object->GetSceneObjectCount(); ++i)
                walk(object->GetSceneObject(i), world);
        };
    AqvmlMatrix identity{};
    for (int i = 0; i < 4; ++i)
        identity[i][i] = 1;
    if (document.GetProject())
        for (int i = 0; i < document.GetProject()->GetSceneObjectCount(); ++i)
            walk(document.GetProject()->GetSceneObject(i), identity);
    return faces;
}

// Each face read back (a polygon or a piece of one) has all its corners on
// the corners of one face of the scene, and every corner of the scene is
// met; answers how many read faces lay on each scene face, in scene order.
inline std::vector<int> ExpectFacesOnScene(const std::vector<std::vector<P3>>& read,
                                           const std::vector<SceneFace>& scene, double tolerance,
                                           const std::string& what) {
    std::vector<int> pieces(scene.size(), 0);
    std::vector<std::vector<bool>> met(scene.size());
    for (std::size_t s = 0; s < scene.size(); ++s)
        met[s].assign(scene[s].corners.size(), false);
    for (std::size_t r = 0; r < read.size(); ++r) {
        bool placed = false;
        for (std::size_t s = 0; s < scene.size() && !placed; ++s) {
            std::vector<std::size_t> at;
            for (const P3& p : read[r]) {
                std::size_t best = scene[s].corners.size();
                for (std::size_t k = 0; k < scene[s].corners.size(); ++k)
                    if (Near(p, scene[s].corners[k]) < tolerance)
                        best = k;
                if (best == scene[s].corners.size())
                    break;
                at.push_back(best);
            }
            if (at.size() != read[r].size() || read[r].size() < 3)
                continue;
            placed = true;
            ++pieces[s];
            for (const std::size_t k : at)
                met[s][k] = true;
        }
        if (!placed) {
            std::string corners;
            for (const P3& p : read[r])
                corners += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
            ADD_FAILURE() << what << ": read face " << r << " lies on no face of the scene:" << corners;
        }
    }
    for (std::size_t s = 0; s < scene.size(); ++s)
        for (std::size_t k = 0; k < met[s].size(); ++k)
            EXPECT_TRUE(met[s][k]) << what << ": corner " << k << " of a face of " << scene[s].object
                                   << " is not read back";
    return pieces;
}

// The faces of an OBJ file, each as its corners.
inline std::vector<std::vector<P3>> ObjFaces(const ObjFile& obj) {
    std::vector<std::vector<P3>> faces;
    for (const auto& face : obj.faces) {
        std::vector<P3> corners;
        for (const auto& c : face.corners) {
            const int i = c.v < 0 ? static_cast<int>(obj.v.size()) + c.v : c.v - 1;
            corners.push_back(i >= 0 && i < static_cast<int>(obj.v.size()) ? obj.v[static_cast<std::size_t>(i)]
                                                                           : P3(NAN, NAN, NAN));
        }
        faces.push_back(corners);
    }
    return faces;
}

inline bool HaveAssimp() {
    return ToolExists("/usr/bin/assimp");
}

// assimp (Debian's assimp-utils) reads the file and writes what it read as
// OBJ, every node's transform applied; answers false when it could not.
inline bool AssimpAsObj(const std::string& path, const std::string& objPath, ObjFile& obj, std::string& errors) {
    std::string out;
    if (RunTool("/usr/bin/assimp", {"export", path, objPath}, out, errors) != 0)
        return false;
    obj = ReadObj(ReadFile(objPath));
    return true;
}

} // namespace cvtest
