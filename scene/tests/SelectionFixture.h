// Three unit cubes in a scene-kernel document, with helpers to read every
// selection flag at once and to name mesh ids in expected event texts.
#pragma once

#include "SceneKernelDocument.h"
#include "SceneMeshFixtures.h"

#include "scene/objects/CsgMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace selectiontest {

using Texts = std::vector<std::string>;

// Every component flag of every mesh, then each mesh's entity flag, mesh by
// mesh in order.
struct Signature {
    // The outer index is the mesh's place in ThreeCubes::meshes and the inner one the component's
    // index in that mesh.
    std::vector<std::vector<bool>> faces, edges, vertices;
    std::vector<bool> entities;
    // Vector comparison covers lengths too, so a mesh that gained or lost a face makes two
    // signatures differ even when nothing is selected.
    bool operator==(const Signature&) const = default;
};

class ThreeCubes : public ::testing::Test {
public:
    ThreeCubes() {
        for (CsgMesh*& mesh : meshes) {
            // The loop variable is a reference to the array slot, so this assignment fills
            // meshes[] itself. The fixture has no delete for the meshes.
            mesh = new CsgMesh;
            scenetest::BuildBox(mesh->GetTopoMesh());
            doc.kernel.InsertEntity(mesh, false, false, -1);
        }
        // Drops what the three insertions recorded, so a test's expected event list starts with
        // its own first edit.
        doc.recorder.Clear();
    }

    Signature Sign() {
        Signature s;
        for (CsgMesh* mesh : meshes) {
            s.faces.emplace_back();
            for (int i = 0; i < mesh->GetFaces().GetCount(); ++i)
                s.faces.back().push_back(mesh->GetFaces()[i]->selected);
            s.edges.emplace_back();
            for (int i = 0; i < mesh->GetEdges().GetCount(); ++i)
                s.edges.back().push_back(mesh->GetEdges()[i]->selected);
            s.vertices.emplace_back();
            for (int i = 0; i < mesh->GetVertices().GetCount(); ++i)
                s.vertices.back().push_back(mesh->GetVertices()[i]->selected);
            s.entities.push_back(mesh->IsSelected());
        }
        return s;
    }

    // "@n" becomes the id of mesh n.
    Texts Expand(const Texts& texts) {
        Texts out;
        for (std::string t : texts) {
            // Each search restarts at the front and ends because the digits put in hold no '@'. If
            // mesh 2 has id 17, "@2" becomes "17". Exactly one digit is read, and it must be 0, 1
            // or 2 since meshes[] is indexed unchecked.
            for (std::size_t at = t.find('@'); at != std::string::npos; at = t.find('@')) {
                const int n = t[at + 1] - '0';
                t.replace(at, 2, std::to_string(meshes[n]->GetId()));
            }
            out.push_back(t);
        }
        return out;
    }

    CqvCollection<CsgMesh*> List(std::initializer_list<int> which) {
        CqvCollection<CsgMesh*> out;
        for (int n : which)
            out.Add(meshes[n]);
        return out;
    }
    // Same picks as List, in the given order with repeats kept, but typed as base pointers for
    // calls that take entities.
    CqvCollection<CqvEntity*> Entities(std::initializer_list<int> which) {
        CqvCollection<CqvEntity*> out;
        for (int n : which)
            out.Add(meshes[n]);
        return out;
    }
    static CqvCollection<int> Indices(std::initializer_list<int> which) {
        CqvCollection<int> out;
        for (int n : which)
            out.Add(n);
        return out;
    }
    std::vector<CqvString> UndoLabels() {
        std::vector<CqvString> labels;
        doc.Actions().ListUndoLabels(labels, -1);
        return labels;
    }

    SceneKernelDocument doc;
    // Indexed by the numbers that List, Entities and Expand take.
    CsgMesh* meshes[3] = {};
};

} // namespace selectiontest
