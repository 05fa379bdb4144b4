// The undoable ends of manipulator drags, of pivot moves and of texture
// coordinate drags, driven the way their callers drive them: a test
// manipulator moves things live, puts everything back at the release and
// then calls the scene kernel.
#include "MeshActionFixtures.h"
#include "SceneKernelDocument.h"

#include "database/shots/CqvLocator.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "scene/actions/CsgGlobalTransformAction.h"
#include "scene/graph/CsgGroup.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgManipTransformLink.h"
#include "scene/objects/CsgMesh.h"
#include "scene/actions/CsgMeshEditionAction.h"
#include "scene/graph/CsgTransformTarget.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using meshact::Shape;

namespace {

using Vect = CqvVect3<double>;

// ---- An independent composition of a transform, for the expected values.

Eigen::Matrix4d T(const Vect& v) {
    // The offset goes into the last column, so these matrices act on column vectors and a product
    // applies its rightmost factor first. The order of factors in Reference and WorldReference
    // rests on this.
    Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
    m.topRightCorner<3, 1>() = Eigen::Vector3d(v.x, v.y, v.z);
    return m;
}

// E(a) = Rz Ry Rx, x applied first.
Eigen::Matrix4d R(const Vect& a) {
    // Eigen's own axis-angle rotations are multiplied here, so the expected values do not depend
    // on the rotation code of CsgTransformParams.
    Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
    m.topLeftCorner<3, 3>() =
        (Eigen::AngleAxisd(a.z, Eigen::Vector3d::UnitZ()) * Eigen::AngleAxisd(a.y, Eigen::Vector3d::UnitY()) *
         Eigen::AngleAxisd(a.x, Eigen::Vector3d::UnitX()))
            .toRotationMatrix();
    return m;
}

Eigen::Matrix4d S(const Vect& s) {
    // The fourth entry stays 1, so a scale leaves the homogeneous coordinate alone and
    // translations on either side of it still work. The diagonal expression becomes a dense matrix
    // in the return itself, while the temporary vector it refers to is still alive.
    return Eigen::Vector4d(s.x, s.y, s.z, 1.0).asDiagonal();
}

Vect Neg(const Vect& v) {
    return Vect(-v.x, -v.y, -v.z);
}

// Read from the right: shift by the scaling pivot offset, scale, compensate, shift back, then the
// same pattern for the two rotations, and the translation last. The offsets are negated pivots.
// With a scaling pivot at x = 1 the offset is -1, so the point x = 1 goes to 0, stays 0 under a
// scale of 2 and comes back to 1: the pivot does not move.
Eigen::Matrix4d Reference(const CsgTransformParams& p) {
    return T(p.GetTranslation()) * T(p.GetRotationCompensation()) * T(Neg(p.GetRotationPivotOffset())) *
           R(p.GetRotation()) * R(p.GetRotationAxis()) * T(p.GetRotationPivotOffset()) *
           T(Neg(p.GetScalingPivotOffset())) * T(p.GetScalingCompensation()) * S(p.GetScaling()) *
           T(p.GetScalingPivotOffset());
}

// Walks up to the root and puts each parent's matrix on the left, so the outermost parent is
// applied last. An object without a parent gets its own matrix alone.
Eigen::Matrix4d WorldReference(const CsgTransformed& object) {
    Eigen::Matrix4d m = Reference(object.GetTransformParams());
    for (const CsgTransformed* up = object.GetParent(); up != nullptr; up = up->GetParent())
        m = Reference(up->GetTransformParams()) * m;
    return m;
}

Eigen::Vector4d H(const Vect& v) {
    return Eigen::Vector4d(v.x, v.y, v.z, 1.0);
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts)
        out += (out.empty() ? "" : " ") + t;
    return out;
}

// Exact text of the eight components, for "exactly as before" comparisons.
std::string Text(const Vect& v) {
    // The %a format writes a double without rounding, so equal texts mean equal values, and even 0
    // and -0 give different texts. A component takes at most 24 characters, as in
    // -0x1.fffffffffffffp+1023, so the longest text is 76 characters and fits.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%a %a %a)", v.x, v.y, v.z);
    return buffer;
}
// The two pivot references are not part of this text. A test that cares about them has to compare
// them itself, as the pivot test does.
std::string Text(const CsgTransformParams& p) {
    return Text(p.GetTranslation()) + Text(p.GetRotation()) + Text(p.GetScaling()) +
           Text(p.GetRotationAxis()) + Text(p.GetRotationPivotOffset()) + Text(p.GetScalingPivotOffset()) +
           Text(p.GetRotationCompensation()) + Text(p.GetScalingCompensation());
}

// ---- A manipulator that follows the callers' steps.

enum class Drag { Translate, Rotate, Scale };

// Press comes first and DragAndRelease second, because the release works from the targets and the
// frame recorded at the press. The kernel is handed the link, never this object, and undo and redo
// move the transform through that link.
struct TestManipulator {
    TestManipulator() {
        // A frame that is both shifted and rotated makes the conversions into and out of it count.
        // With an identity frame, a mix-up of world and frame coordinates would pass unnoticed.
        transform.SetTranslation(Vect(0.5, -1.0, 2.0));
        transform.SetRotation(Vect(0.3, -0.5, 0.9));
    }

    // Collects the objects; in vertex mode every vertex of each mesh but
    // those listed in skip, and the given extra (missing) indices.
    void Press(const std::vector<CsgTransformed*>& objects, bool vertexMode,
               const std::vector<CsgMesh*>& withoutVertices = {}) {
        // One manipulator can be pressed several times. Without the clearing, targets of an
        // earlier drag would be moved again by the next one.
        targets.clear();
        atPress = transform;
        for (CsgTransformed* object : objects) {
            CsgTransformTarget& target = targets[object];
            target.object = object;
            // This copy is the start state of the object. The rotate and scale releases read the
            // start value from it before they reuse the field.
            target.transform = CsgTransformParams(object->GetTransformParams());
            auto* mesh = dynamic_cast<CsgMesh*>(object);
            // Such an object stays in the map with an empty vertex list. The kernel still receives
            // it as a target, which is how the tests reach the cases of a locator and of a mesh
            // without vertices in vertex mode.
            if (!vertexMode || mesh == nullptr ||
                std::find(withoutVertices.begin(), withoutVertices.end(), mesh) != withoutVertices.end())
                continue;
            // Positions are kept in the coordinates of the manipulator's frame, by way of world
            // space. Sent back through the same frame they give the old world point, and sent
            // through a moved frame they give the vertex carried along with it.
            for (int i = 0; i < mesh->GetVertexCount(); ++i) {
                const CqvVertex* v = mesh->GetVertex(i);
                target.vertexPositions[i] =
                    transform.InverseTransformPoint(mesh->LocalToWorld(Vect(v->x, v->y, v->z)));
            }
            // Indices the mesh does not have are skipped.
            target.vertexPositions[-1] = Vect(9, 9, 9);
            // A mesh of 8 vertices gets index 15 here, past its last index 7. Together with index
            // -1 it travels to the kernel in the map, so the kernel has to cope with both.
            target.vertexPositions[mesh->GetVertexCount() + 7] = Vect(9, 9, 9);
        }
    }

    // The vertices where the current transform carries them.
    void PlaceVertices(const CsgTransformParams& frame) {
        for (auto& [object, target] : targets) {
            auto* mesh = dynamic_cast<CsgMesh*>(object);
            if (mesh == nullptr)
                continue;
            for (const auto& [index, position] : target.vertexPositions) {
                CqvVertex* v = mesh->GetVertex(index);
                if (v == nullptr)
                    continue;
                // The conversion uses the mesh's present world transform. It matches the one done
                // at the press because a vertex drag moves the vertices and leaves the transforms
                // of the mesh and its parents alone.
                const Vect local = mesh->WorldToLocal(frame.TransformPoint(position));
                v->x = local.x, v->y = local.y, v->z = local.z;
            }
        }
    }

    // Live steps of a drag, then the release as the manipulators do it.
    void DragAndRelease(CsgKernel& kernel, Drag drag, bool vertexMode) {
        // The steps add up to (0.75, -0.375, 0.75). These are binary fractions, so the sum is
        // exact and the test can compare the resulting frame text for text with one that was moved
        // in a single step.
        const Vect step1(0.25, -0.5, 1.0), step2(0.5, 0.125, -0.25);
        switch (drag) {
        case Drag::Translate: {
            const Vect total = step1 + step2;
            for (const Vect& step : {step1, step2}) {
                transform.Translate(step);
                if (vertexMode)
                    PlaceVertices(transform);
                else
                    for (auto& [object, target] : targets)
                        object->GetTransformParams().Translate(step);
            }
            // The frame goes back before the kernel is called, since the action applies the whole
            // displacement itself. Left in place, the drag would be counted twice.
            transform.Translate(Neg(total));
            if (vertexMode) {
                // The vertices are recomputed from their frame coordinates, not copied from saved
                // local ones, so they can differ from the originals in the last bits. Vertex cases
                // are therefore compared with a tolerance after undo.
                PlaceVertices(atPress);
                kernel.TranslateVertices(targets, owner->GetLink(), total);
            } else {
                for (auto& [object, target] : targets)
                    object->GetTransformParams().Translate(Neg(total));
                kernel.TranslateTransformed(targets, owner->GetLink(), total);
            }
            break;
        }
        case Drag::Rotate:
        case Drag::Scale: {
            const bool rotate = drag == Drag::Rotate;
            // The manipulator and the objects get different values on purpose of the checks: the
            // value passed to the kernel has to end up in the frame, and the one in each target's
            // transform has to end up in the object. Equal values would hide a swap.
            const Vect value = rotate ? Vect(0.7, 0.2, -0.4) : Vect(1.5, 0.75, 2.0);
            const Vect objectValue = rotate ? Vect(-0.2, 0.6, 0.1) : Vect(0.5, 1.25, 3.0);
            rotate ? transform.SetRotation(value) : transform.SetScaling(value);
            if (vertexMode)
                PlaceVertices(transform);
            else
                for (auto& [object, target] : targets)
                    rotate ? object->GetTransformParams().SetRotation(objectValue)
                           : object->GetTransformParams().SetScaling(objectValue);
            // Release: the new value taken, everything back to the press.
            const Vect newValue = rotate ? transform.GetRotation() : transform.GetScaling();
            // The new value has to be read before this line, or the kernel would be given the
            // value from the press.
            transform = atPress;
            if (vertexMode) {
                PlaceVertices(atPress);
                rotate ? kernel.RotateVertices(targets, owner->GetLink(), newValue)
                       : kernel.ScaleVertices(targets, owner->GetLink(), newValue);
            } else {
                for (auto& [object, target] : targets) {
                    CsgTransformParams& t = object->GetTransformParams();
                    // The order of these steps matters. The target's transform still holds the
                    // start state here, so the start value is taken out first. Then the field
                    // receives the dragged state, which is what the kernel reads as the end value,
                    // and last the object itself is put back.
                    const Vect start =
                        rotate ? target.transform.GetRotation() : target.transform.GetScaling();
                    target.transform = t;
                    rotate ? t.SetRotation(start) : t.SetScaling(start);
                }
                rotate ? kernel.RotateTransformed(targets, owner->GetLink(), newValue)
                       : kernel.ScaleTransformed(targets, owner->GetLink(), newValue);
            }
            break;
        }
        }
    }

    CsgTransformParams transform;
    CsgTransformParams atPress;
    // Declared after the transform it is built on, so it is created after it and destroyed before
    // it. The link is thus ready when the constructor body sets the transform, and it never has an
    // owner whose transform is already gone.
    std::unique_ptr<CsgManipTransformLink::Owner> owner =
        std::make_unique<CsgManipTransformLink::Owner>(transform);
    CsgTransformTargetMap targets;
};

// ---- The scene: a mesh under a rotated, scaled group, a root mesh, a mesh
// whose vertices are not listed, and a locator with a document point.

struct DragScene {
    DragScene() {
        group = new CsgGroup;
        group->GetTransformParams().SetTranslation(Vect(1, 2, -3));
        group->GetTransformParams().SetRotation(Vect(0.4, 0.1, -0.6));
        // An uneven scale above a rotated child gives the child a sheared world matrix. Code that
        // treated that matrix as a plain rotation and scale would miss the expected vertices.
        group->GetTransformParams().SetScaling(Vect(2.0, 0.5, 1.5));
        child = meshact::MakeMesh(Shape::Cube);
        child->GetTransformParams().SetTranslation(Vect(-0.5, 0.25, 1));
        child->GetTransformParams().SetRotation(Vect(-0.3, 0.8, 0.2));
        child->SetParent(group);
        root = meshact::MakeMesh(Shape::LPrism);
        root->GetTransformParams().SetScaling(Vect(1.25, 1, 0.8));
        bare = meshact::MakeMesh(Shape::Cube);
        auto* point = new CqvLocator;
        point->m_x = 4, point->m_y = 5, point->m_z = 6;
        // Starts as false so that a translation can be seen to set it. State includes the flag as
        // well.
        point->m_hasPosition = false;
        locator = new CsgLocator(&doc.Database());
        locator->SetLocatorId(doc.Database().AddLocator(point, false));
        // The list type is spelled out because the pointers have different types, from which a
        // plain braced list could not deduce a common one.
        for (CqvEntity* e : std::initializer_list<CqvEntity*>{group, child, root, bare, locator})
            doc.kernel.InsertEntity(e, false, false, -1);
        // Drops the events of the insertions, so the first call of Events in a test reports just
        // what the test did.
        doc.recorder.Clear();
    }

    // Reading also empties the recorder, so two calls in a row cover separate stretches. Tests
    // that use the document's own Events have to clear the recorder themselves.
    std::string Events() {
        std::string out = Joined(doc.Events());
        doc.recorder.Clear();
        return out;
    }

    // Everything a drag can change, exactly.
    std::string State(const TestManipulator& manipulator) {
        // The group is left out, as no test here drags it. Texts from two moments can be compared
        // directly because the meshes and their vertices are listed in a fixed order.
        std::string s = "manip " + Text(manipulator.transform) + "\n";
        for (CsgMesh* mesh : {child, root, bare}) {
            s += "mesh " + std::to_string(mesh->IsUnedited()) + " " + Text(mesh->GetTransformParams()) + "\n";
            for (int i = 0; i < mesh->GetVertexCount(); ++i) {
                const CqvVertex* v = mesh->GetVertex(i);
                s += Text(Vect(v->x, v->y, v->z));
            }
            s += "\n";
        }
        const CqvLocator* point = locator->GetLocator();
        s += "locator " + Text(locator->GetTransformParams()) +
             Text(Vect(point->m_x, point->m_y, point->m_z)) + std::to_string(point->m_hasPosition) + "\n";
        return s;
    }

    SceneKernelDocument doc;
    CsgGroup* group;
    CsgMesh* child;
    CsgMesh* root;
    CsgMesh* bare;
    CsgLocator* locator;
};

// The result is a copy indexed like the mesh's vertices, so it can be kept across a drag and
// compared by index afterwards.
std::vector<Vect> WorldVertices(CsgMesh& mesh) {
    std::vector<Vect> out;
    for (int i = 0; i < mesh.GetVertexCount(); ++i) {
        const CqvVertex* v = mesh.GetVertex(i);
        out.push_back(mesh.LocalToWorld(Vect(v->x, v->y, v->z)));
    }
    return out;
}

void ExpectNear(const Vect& got, const Vect& want, double tol, const std::string& what = "") {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// One row of the table of drags. The three event strings are compared whole, so the order of the
// events counts as much as their presence.
struct DragCase {
    const char* name;
    Drag drag;
    bool vertexMode;
    // '@' stands for the ids of the three mesh targets.
    std::string doEvents, undoEvents, redoEvents;
};

const std::string kTranslateData = "Data 15000000/31 Data 15000532/31 Data 15000533/31 Data 15000534/31";
const std::string kRotateData = "Data 15000000/31 Data 15000535/31 Data 15000536/31 Data 15000537/31";
const std::string kVerticesUndo = "Data 15000596/31 Scene#9 Update@ Scene#8";

const std::vector<DragCase>& DragCases() {
    // Do and redo have separate strings because they are not always alike: an object drag sends no
    // Update{} the first time, as the objects were updated live, but redo adds one at the end and
    // undo one at the front. The vertex forms also differ among themselves in whether the data
    // event or the update comes first.
    static const std::vector<DragCase> cases = {
        {"TranslateObjects", Drag::Translate, false, kTranslateData, "Update{} " + kTranslateData,
         kTranslateData + " Update{}"},
        {"RotateObjects", Drag::Rotate, false, kRotateData, "Update{} " + kRotateData,
         kRotateData + " Update{}"},
        {"ScaleObjects", Drag::Scale, false, "Data 15000000/31", "Update{} Data 15000000/31",
         "Data 15000000/31 Update{}"},
        {"TranslateVertices", Drag::Translate, true, "Data 15000596/31 Update@ Scene#9 Scene#8",
         kVerticesUndo, "Data 15000596/31 Update@ Scene#9 Scene#8"},
        {"RotateVertices", Drag::Rotate, true, "Update@ Data 15000596/31 Scene#9 Scene#8", kVerticesUndo,
         "Update@ Data 15000596/31 Scene#9 Scene#8"},
        {"ScaleVertices", Drag::Scale, true, "Update@ Data 15000596/31 Scene#9 Scene#8", kVerticesUndo,
         "Update@ Data 15000596/31 Scene#9 Scene#8"},
    };
    return cases;
}

std::string WithIds(std::string pattern, const std::set<std::int32_t>& ids) {
    const std::string text = SceneEventRecorder::Ids(ids);
    // The search resumes behind the inserted text, so what was inserted is never searched again. A
    // pattern without the sign comes back unchanged, which lets the object cases go through the
    // same call.
    for (std::size_t at = pattern.find('@'); at != std::string::npos;
         at = pattern.find('@', at + text.size()))
        pattern.replace(at, 1, text);
    return pattern;
}

TEST(DragActions, DoUndoRedoFollowTheDragAndComeBackExactly) {
    for (const DragCase& c : DragCases()) {
        SCOPED_TRACE(c.name);
        DragScene scene;
        TestManipulator manip;
        const CsgTransformParams frameAtPress(manip.transform);
        const std::string before = scene.State(manip);
        // World positions have to be taken before the press, since the live steps of a vertex drag
        // change the local ones.
        const std::map<CsgMesh*, std::vector<Vect>> worldBefore = {{scene.child, WorldVertices(*scene.child)},
                                                                   {scene.root, WorldVertices(*scene.root)}};
        const CsgTransformParams childBefore(scene.child->GetTransformParams());
        // The bare mesh is listed among the targets but gets no vertices in vertex mode. In object
        // mode the last argument has no effect.
        manip.Press({scene.child, scene.root, scene.bare, scene.locator}, c.vertexMode, {scene.bare});
        manip.DragAndRelease(scene.doc.kernel, c.drag, c.vertexMode);
        const std::set<std::int32_t> meshIds = {scene.child->GetId(), scene.root->GetId(),
                                                scene.bare->GetId()};
        EXPECT_EQ(scene.Events(), WithIds(c.doEvents, meshIds));
        // The live steps leave nothing in the history; the whole drag is a single undo step.
        EXPECT_EQ(scene.doc.Actions().GetUndoCount(), 1);

        // The manipulator stands where the drag ended.
        CsgTransformParams frameAtEnd(frameAtPress);
        if (c.drag == Drag::Translate)
            frameAtEnd.Translate(Vect(0.75, -0.375, 0.75));
        else if (c.drag == Drag::Rotate)
            frameAtEnd.SetRotation(Vect(0.7, 0.2, -0.4));
        else
            frameAtEnd.SetScaling(Vect(1.5, 0.75, 2.0));
        EXPECT_EQ(Text(manip.transform), Text(frameAtEnd));

        if (c.vertexMode) {
            // Each vertex: carried from the frame at the press to the frame at
            // the end, computed independently.
            const Eigen::Matrix4d move = Reference(frameAtEnd) * Reference(frameAtPress).inverse();
            for (CsgMesh* mesh : {scene.child, scene.root}) {
                const Eigen::Matrix4d toLocal = WorldReference(*mesh).inverse();
                const std::vector<Vect>& world = worldBefore.at(mesh);
                for (int i = 0; i < mesh->GetVertexCount(); ++i) {
                    const Eigen::Vector4d want = toLocal * move * H(world[static_cast<std::size_t>(i)]);
                    const CqvVertex* v = mesh->GetVertex(i);
                    ExpectNear(Vect(v->x, v->y, v->z), Vect(want.x(), want.y(), want.z()), 1e-12,
                               "vertex " + std::to_string(i));
                }
                EXPECT_FALSE(mesh->IsUnedited());
            }
            // Listed without vertices: only its flag changes.
            EXPECT_FALSE(scene.bare->IsUnedited());
            EXPECT_EQ(Text(scene.child->GetTransformParams()), Text(childBefore));
        } else {
            const CsgTransformParams& t = scene.child->GetTransformParams();
            if (c.drag == Drag::Translate) {
                // The displacement is added to the child's translation as it is, without a
                // conversion through the rotation and scale of its group.
                ExpectNear(t.GetTranslation(), childBefore.GetTranslation() + Vect(0.75, -0.375, 0.75),
                           1e-12);
                const CqvLocator* point = scene.locator->GetLocator();
                // The document's point follows its locator: 4 + 0.75, 5 - 0.375 and 6 + 0.75. The
                // locator has no parent, so local and world displacement are the same.
                ExpectNear(Vect(point->m_x, point->m_y, point->m_z), Vect(4.75, 4.625, 6.75), 1e-12);
                EXPECT_TRUE(point->m_hasPosition);
            } else if (c.drag == Drag::Rotate) {
                EXPECT_EQ(Text(t.GetRotation()), Text(Vect(-0.2, 0.6, 0.1)));
                EXPECT_EQ(Text(t.GetTranslation()), Text(childBefore.GetTranslation()));
                EXPECT_EQ(Text(t.GetScaling()), Text(childBefore.GetScaling()));
            } else {
                EXPECT_EQ(Text(t.GetScaling()), Text(Vect(0.5, 1.25, 3.0)));
                EXPECT_EQ(Text(t.GetRotation()), Text(childBefore.GetRotation()));
            }
            // The objects' world matrices are what the new components make.
            const Eigen::Matrix4d want = WorldReference(*scene.child);
            const CqvMatrix4 got = scene.child->GetWorldMatrix();
            for (int r = 0; r < 4; ++r)
                for (int k = 0; k < 4; ++k)
                    EXPECT_NEAR(got(r, k), want(r, k), 1e-12);
            EXPECT_TRUE(scene.child->IsUnedited());
        }
        const std::string afterDo = scene.State(manip);

        scene.doc.Actions().Undo(1, false);
        EXPECT_EQ(scene.Events(), WithIds(c.undoEvents, meshIds));
        // Kept for the second undo, which must give this very text. The state before the drag
        // would not do for all cases: after a translation the point stays marked as placed, and
        // vertex positions may have been rounded.
        const std::string afterUndo = scene.State(manip);
        // Back at the press, up to the rounding of a displacement.
        EXPECT_EQ(Text(manip.transform.GetRotation()), Text(frameAtPress.GetRotation()));
        ExpectNear(manip.transform.GetTranslation(), frameAtPress.GetTranslation(), 1e-12);
        for (CsgMesh* mesh : {scene.child, scene.root}) {
            const std::vector<Vect> world = WorldVertices(*mesh);
            for (std::size_t i = 0; i < world.size(); ++i)
                ExpectNear(world[i], worldBefore.at(mesh)[i], 1e-12);
            EXPECT_TRUE(mesh->IsUnedited());
        }
        EXPECT_TRUE(scene.bare->IsUnedited());
        if (c.drag == Drag::Translate && !c.vertexMode) {
            const CqvLocator* point = scene.locator->GetLocator();
            ExpectNear(Vect(point->m_x, point->m_y, point->m_z), Vect(4, 5, 6), 1e-12);
            // The undone move leaves the point marked as placed.
            EXPECT_TRUE(point->m_hasPosition);
        } else if (!c.vertexMode) {
            // Absolute values: exactly the state before the drag.
            EXPECT_EQ(afterUndo, before);
        }

        // Redo and a second undo are compared exactly, so no error may build up as the action goes
        // back and forth.
        scene.doc.Actions().Redo(1);
        EXPECT_EQ(scene.Events(), WithIds(c.redoEvents, meshIds));
        EXPECT_EQ(scene.State(manip), afterDo);
        scene.doc.Actions().Undo(1, false);
        EXPECT_EQ(scene.State(manip), afterUndo);
    }
}

TEST(DragActions, EmptyTargetsStillMoveTheManipulatorAndNotify) {
    struct Case {
        const char* name;
        std::function<void(CsgKernel&, const CsgManipTransformLink&)> perform;
        std::string doEvents, undoEvents;
    };
    // The lambdas below hold this map by reference, so it has to outlive the table of cases.
    const CsgTransformTargetMap none;
    const std::vector<Case> cases = {
        {"TranslateObjects",
         [&](CsgKernel& k, const CsgManipTransformLink& l) {
             k.TranslateTransformed(none, l, Vect(1, 2, 3));
         },
         kTranslateData, "Update{} " + kTranslateData},
        {"TranslateVertices",
         [&](CsgKernel& k, const CsgManipTransformLink& l) { k.TranslateVertices(none, l, Vect(1, 2, 3)); },
         "Data 15000596/31 Update{} Scene#9 Scene#8", "Data 15000596/31 Scene#9 Update{} Scene#8"},
        {"RotateVertices",
         [&](CsgKernel& k, const CsgManipTransformLink& l) { k.RotateVertices(none, l, Vect(0, 0, 1)); },
         "Update{} Data 15000596/31 Scene#9 Scene#8", "Data 15000596/31 Scene#9 Update{} Scene#8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneKernelDocument doc;
        TestManipulator manip;
        const std::string start = Text(manip.transform);
        c.perform(doc.kernel, manip.owner->GetLink());
        EXPECT_NE(Text(manip.transform), start);
        EXPECT_EQ(Joined(doc.Events()), c.doEvents);
        doc.recorder.Clear();
        doc.Actions().Undo(1, false);
        // An exact comparison is possible even for the displacement: 0.5 + 1 - 1, -1 + 2 - 2 and 2
        // + 3 - 3 all come out without rounding.
        EXPECT_EQ(Text(manip.transform), start);
        EXPECT_EQ(Joined(doc.Events()), c.undoEvents);
    }
}

TEST(DragActions, NonMeshTargetsAreLeftAloneByTheVertexForms) {
    DragScene scene;
    TestManipulator manip;
    const std::string locatorBefore = Text(scene.locator->GetTransformParams());
    manip.Press({scene.locator}, true);
    manip.DragAndRelease(scene.doc.kernel, Drag::Rotate, true);
    // The set of updated ids is empty because the only target is not a mesh, yet the action still
    // notifies and enters the history.
    EXPECT_EQ(scene.Events(), "Update{} Data 15000596/31 Scene#9 Scene#8");
    EXPECT_EQ(Text(scene.locator->GetTransformParams()), locatorBefore);
    scene.doc.Actions().Undo(1, false);
    EXPECT_EQ(Text(scene.locator->GetTransformParams()), locatorBefore);
}

// The manipulator goes away while its actions stay in the history: undo and
// redo still move everything but the manipulator, and touch no freed memory.
TEST(DragActions, ActionsOutliveTheirManipulator) {
    DragScene scene;
    // Held by pointer so that the test can destroy it halfway while the history lives on.
    auto manip = std::make_unique<TestManipulator>();
    const std::vector<Vect> childWorld = WorldVertices(*scene.child);
    manip->Press({scene.child, scene.root}, true);
    manip->DragAndRelease(scene.doc.kernel, Drag::Rotate, true);
    manip->Press({scene.root, scene.locator}, false);
    manip->DragAndRelease(scene.doc.kernel, Drag::Translate, false);
    scene.doc.kernel.TranslatePivots(scene.child, manip->owner->GetLink(), Vect(0.5, 0.5, 0));
    // The pivot placement needs the frame from before the move, so it is copied before the
    // transform is changed.
    const CsgTransformParams before(manip->transform);
    manip->transform.SetTranslation(Vect(3, 3, 3));
    scene.doc.kernel.TransformPivot(scene.root, before, scene.root->WorldToLocal(Vect(3, 3, 3)),
                                    manip->owner->GetLink());
    ASSERT_EQ(scene.doc.Actions().GetUndoCount(), 4);

    // What the scene holds, without the manipulator.
    TestManipulator none;
    auto sceneState = [&] {
        std::string s = scene.State(none);
        s += Text(scene.child->GetTransformParams().GetRotationPivot());
        s += Text(scene.root->GetTransformParams().GetRotationPivot());
        return s;
    };
    const std::string done = sceneState();
    // Destroys the transform and the owner of the link together, while the four actions still hold
    // what they were given of it.
    manip.reset();

    std::vector<std::string> undone;
    for (int i = 0; i < 4; ++i) {
        scene.doc.Actions().Undo(1, false);
        undone.push_back(sceneState());
        // The new state is already in the list, so its predecessor sits at size - 2: on the third
        // undo the list has 3 entries and entry 1 is compared. The first undo has no predecessor
        // there and is compared with the finished state.
        EXPECT_NE(undone.back(), i == 0 ? done : undone[undone.size() - 2]) << "undo " << i;
    }
    const std::vector<Vect> world = WorldVertices(*scene.child);
    for (std::size_t i = 0; i < world.size(); ++i)
        ExpectNear(world[i], childWorld[i], 1e-12);
    // Four steps in one call must lead to the same states as four single calls.
    scene.doc.Actions().Redo(4);
    EXPECT_EQ(sceneState(), done);
    scene.doc.Actions().Undo(4, false);
    EXPECT_EQ(sceneState(), undone.back());
}

TEST(GlobalTransformAction, ReplacesTheWholeTransformAndBack) {
    DragScene scene;
    // A reference to the live components, so the checks below see what do, undo and redo wrote.
    // The old state next to it is a copy and does not follow.
    CsgTransformParams& t = scene.child->GetTransformParams();
    const CsgTransformParams old(t);
    const CqvMatrix4 oldMatrix = t.GetMatrix();
    CsgTransformParams next;
    next.SetTranslation(Vect(7, -2, 0.5));
    next.SetRotation(Vect(1.0, 0.25, -0.75));
    next.SetScaling(Vect(2, 3, 4));
    next.SetRotationPivot(Vect(0.5, 0.5, 0.5));
    const CqvMatrix4 nextMatrix = next.GetMatrix();
    auto expectMatrix = [&](const CqvMatrix4& want, const CsgTransformParams& components) {
        EXPECT_EQ(Text(t), Text(components));
        const CqvMatrix4 got = t.GetMatrix();
        const Eigen::Matrix4d reference = Reference(components);
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k) {
                // Exact against the matrix the components gave by themselves, but only near the
                // Eigen product, whose order of operations can round differently.
                EXPECT_EQ(got(r, k), want(r, k));
                EXPECT_NEAR(got(r, k), reference(r, k), 1e-12);
            }
    };
    // The components arrive in the child unchanged and stay relative to its group; nothing is
    // converted from world space.
    scene.doc.kernel.SetGlobalTransform(scene.child, next);
    expectMatrix(nextMatrix, next);
    EXPECT_EQ(scene.Events(), "Update{}");
    scene.doc.Actions().Undo(1, false);
    expectMatrix(oldMatrix, old);
    EXPECT_EQ(scene.Events(), "Update{}");
    scene.doc.Actions().Redo(1);
    expectMatrix(nextMatrix, next);
    EXPECT_EQ(scene.Events(), "Update{}");
    std::vector<CqvString> labels;
    scene.doc.Actions().ListUndoLabels(labels, -1);
    EXPECT_EQ(labels, std::vector<CqvString>{CqvString("Global Transform")});
}

// ---- Pivots.

TEST(PivotActions, PivotsMoveAndTheObjectStaysPut) {
    DragScene scene;
    CsgMesh& mesh = *scene.child;
    CsgTransformParams& t = mesh.GetTransformParams();
    t.SetScaling(Vect(1.5, 0.5, 2.5));
    t.SetRotationPivot(Vect(0.2, -0.1, 0.3));
    t.SetScalingPivot(Vect(-0.4, 0.2, 0.1));
    // Taken after the scaling and the pivots were set, because those calls can move the vertices.
    // All later checks of the mesh staying in place refer to this moment.
    const std::vector<Vect> world = WorldVertices(mesh);
    auto expectInPlace = [&] {
        const std::vector<Vect> now = WorldVertices(mesh);
        for (std::size_t i = 0; i < world.size(); ++i)
            ExpectNear(now[i], world[i], 1e-12, "vertex " + std::to_string(i));
    };
    auto scalingPivot = [&] { return Vect() - t.GetScalingPivotOffset(); };

    TestManipulator manip;
    manip.transform.SetTranslation(mesh.LocalToWorld(t.GetRotationPivot()));
    const std::string manipBefore = Text(manip.transform);
    const std::string transformBefore = Text(t);
    const Vect rotationPivot = t.GetRotationPivot(), scaling = scalingPivot();
    const Vect vector(0.5, -0.25, 1.0);
    // The vector passes through the mesh's own transform only, as these components know nothing of
    // the group. Both pivots are expected to move by this result, while the manipulator moves by
    // the vector itself.
    const Vect d = t.InverseTransformVector(vector);
    scene.doc.kernel.TranslatePivots(&mesh, manip.owner->GetLink(), vector);
    EXPECT_EQ(scene.Events(), "Data 15000000/31");
    expectInPlace();
    ExpectNear(t.GetRotationPivot(), rotationPivot + d, 1e-12);
    ExpectNear(scalingPivot(), scaling + d, 1e-12);
    ExpectNear(manip.transform.GetTranslation(), mesh.LocalToWorld(rotationPivot) + vector, 1e-12);
    const std::string transformAfter = Text(t), manipAfter = Text(manip.transform);

    // A second translation, undone first.
    scene.doc.kernel.TranslatePivots(&mesh, manip.owner->GetLink(), Vect(-1, 0, 0));
    // Undoes both translations at once. The exact comparison below means the former components
    // have to come back bit for bit, not within a tolerance.
    scene.doc.Actions().Undo(2, false);
    EXPECT_EQ(Text(t), transformBefore);
    EXPECT_EQ(Text(manip.transform), manipBefore);
    expectInPlace();
    // Discards the events of the second translation and of the two undos, so that the next check
    // covers the redo alone.
    scene.doc.recorder.Clear();
    scene.doc.Actions().Redo(1);
    EXPECT_EQ(scene.Events(), "Data 15000000/31");
    EXPECT_EQ(Text(t), transformAfter);
    EXPECT_EQ(Text(manip.transform), manipAfter);
    expectInPlace();

    // Placing the pivot: the tool has moved the manipulator already.
    const CsgTransformParams placedBefore(manip.transform);
    const Vect target(2.0, -1.0, 0.5);
    manip.transform.SetTranslation(target);
    manip.transform.SetRotation(Vect(0.1, 0.2, 0.3));
    const std::string placedAfter = Text(manip.transform);
    const Vect local = mesh.WorldToLocal(target);
    scene.doc.kernel.TransformPivot(&mesh, placedBefore, local, manip.owner->GetLink());
    EXPECT_EQ(scene.Events(), "Data 15000000/31");
    expectInPlace();
    ExpectNear(t.GetRotationPivot(), local, 1e-12);
    // The two pivots were apart until now; placing them brings both to the same local point.
    EXPECT_EQ(Text(scalingPivot()), Text(local));
    EXPECT_EQ(Text(t.GetPivotReferenceA()), Text(local));
    EXPECT_EQ(Text(t.GetPivotReferenceB()), Text(local));
    EXPECT_EQ(Text(manip.transform), placedAfter);

    scene.doc.Actions().Undo(1, false);
    EXPECT_EQ(scene.Events(), "Data 15000000/31 Update{}");
    expectInPlace();
    // The undo goes by the manipulator: both pivots move to where its earlier frame stood. The
    // mesh has stayed in place, so converting that point after the undo gives the right local
    // position.
    const Vect former = mesh.WorldToLocal(placedBefore.GetTranslation());
    ExpectNear(t.GetRotationPivot(), former, 1e-12);
    ExpectNear(scalingPivot(), former, 1e-12);
    EXPECT_EQ(Text(manip.transform), Text(placedBefore));

    scene.doc.Actions().Redo(1);
    EXPECT_EQ(scene.Events(), "Data 15000000/31 Update{}");
    expectInPlace();
    EXPECT_EQ(Text(manip.transform), placedAfter);
    std::vector<CqvString> labels;
    scene.doc.Actions().ListUndoLabels(labels, -1);
    // The labels come oldest first, and the second translation is absent because it was undone.
    EXPECT_EQ(labels, (std::vector<CqvString>{CqvString("Translate pivots"), CqvString("Transform pivots")}));
}

// ---- Texture coordinates.

// The record of a face corner (channel 0).
CqvUV* CornerRecord(CsgMesh& mesh, int face, int corner) {
    // The corner number is a position in the face's loop of half-edges. The pointer returned is
    // good only until the mesh replaces its records, so callers fetch it anew after an undo.
    CqvCollection<CqvHalfEdge*> loop;
    mesh.GetFace(face)->GetHalfEdges(loop);
    return loop[corner]->FindUV(0);
}

TEST(TransformUVAction, UndoReachesRecordsReplacedByASnapshotRestore) {
    SceneKernelDocument doc;
    CsgMesh* mesh = meshact::MakeMesh(Shape::Cube);
    doc.kernel.InsertEntity(mesh, false, false, -1);

    // The editor moves the records of the first two faces live, keeping
    // their starts; a record of no corner of the mesh is left out.
    std::map<CqvUV*, Vect> start;
    // The kernel's map is keyed by record, which loses its meaning once records are replaced.
    // These maps are keyed by face and corner, so they still apply after that.
    std::map<std::pair<int, int>, Vect> startAt, endAt;
    for (int face = 0; face < 2; ++face)
        for (int corner = 0; corner < 4; ++corner) {
            CqvUV* uv = CornerRecord(*mesh, face, corner);
            Vect c;
            uv->Get(c);
            start[uv] = c;
            startAt[{face, corner}] = c;
            // A corner at (1, 1) moves to (0.75, 0.875). The loop counts on the eight corners
            // having records of their own: a shared one would be moved twice, and its true start
            // overwritten by the second visit.
            uv->Set(c.x * 0.5 + 0.25, c.y - 0.125, c.z);
            uv->Get(endAt[{face, corner}]);
        }
    // Its value and its listed start differ, so a write to it would show: it has to stay at 5 and
    // not become 6.
    CqvUV stranger(Vect(5, 5, 5));
    start[&stranger] = Vect(6, 6, 6);
    doc.recorder.Clear();
    // The records are already at their end positions, and the call leaves them there. Only the
    // starts are passed in.
    doc.kernel.TransformUV(mesh, start);
    EXPECT_EQ(Joined(doc.Events()), "Scene#14");
    EXPECT_EQ(stranger.u, 5.0);
    auto expectAt = [&](const std::map<std::pair<int, int>, Vect>& want) {
        for (const auto& [at, c] : want) {
            Vect got;
            CornerRecord(*mesh, at.first, at.second)->Get(got);
            EXPECT_EQ(Text(got), Text(c)) << "face " << at.first << " corner " << at.second;
        }
    };
    expectAt(endAt);

    // An edit undone from a whole copy of the mesh puts back copies of every
    // record.
    const CqvUV* firstRecord = CornerRecord(*mesh, 0, 0);
    // The action has to be made before the face is deleted, so that it holds the mesh with all its
    // faces.
    doc.kernel.PerformAction(new CsgMeshEditionAction(mesh), false);
    mesh->DeleteFaceAt(3);
    doc.Actions().Undo(1, false);
    // Without new records the rest of the test would prove nothing, so it stops here if they are
    // the same. The old pointer is only compared and never followed, since its record may be gone.
    ASSERT_NE(CornerRecord(*mesh, 0, 0), firstRecord);
    expectAt(endAt);

    doc.recorder.Clear();
    // This undo runs with the records it was created for already replaced, so the starts have to
    // reach the new ones at the same corners.
    doc.Actions().Undo(1, false);
    EXPECT_EQ(Joined(doc.Events()), "Scene#14");
    expectAt(startAt);
    doc.Actions().Redo(1);
    expectAt(endAt);
    std::vector<CqvString> labels;
    doc.Actions().ListUndoLabels(labels, -1);
    EXPECT_EQ(labels.back(), CqvString("Transform U V"));
}

TEST(TransformUVAction, EmptyStartOnlyFlagsAndNotifies) {
    SceneKernelDocument doc;
    CsgMesh* mesh = meshact::MakeMesh(Shape::Grid);
    doc.kernel.InsertEntity(mesh, false, false, -1);
    const std::string state = meshact::State(*mesh);
    doc.recorder.Clear();
    // Cleared before the call, and again before the undo, so that a set flag can only come from
    // the step being checked.
    mesh->ClearGeometryChanged();
    doc.kernel.TransformUV(mesh, {});
    EXPECT_TRUE(mesh->IsGeometryChanged());
    EXPECT_EQ(Joined(doc.Events()), "Scene#14");
    doc.recorder.Clear();
    mesh->ClearGeometryChanged();
    doc.Actions().Undo(1, false);
    EXPECT_TRUE(mesh->IsGeometryChanged());
    EXPECT_EQ(Joined(doc.Events()), "Scene#14");
    EXPECT_EQ(meshact::State(*mesh), state);
}

} // namespace
