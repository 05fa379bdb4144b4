// Seeded random histories of the document's undoable actions: object, group
// and selection operations, mesh edits, drags, pivots, properties, materials,
// locators, markers and constraints, texture images, mixed with undo and redo. After every
// step the document is saved and compared byte for byte (with the component
// selection and the flags a save leaves out) with what it was at the same place of the
// history before; at the end everything is undone and redone, and the
// document closed.
#pragma once

#include "LocatorKernelSupport.h"

#include "../../mesh/tests/MeshInvariants.h"
#include "../../scene/tests/MeshActionFixtures.h"

#include "database/shots/CqvPointConstraint.h"
#include "image/files/CqvImageLoader.h"
#include "image/files/CqvPNGSaver.h"
#include "mesh/CqvUV.h"
#include "mesh/TopoHelpers.h"
#include "scene/objects/CsgCube.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/graph/CsgGroup.h"
#include "scene/objects/CsgManipTransformLink.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/graph/CsgTransformTarget.h"
#include "texture/CtxAssignMaterialAction.h"
#include "texture/CtxTextureCommands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace history {

using Vect = CqvVect3<double>;

// The undo depth, as Position() counts it, is the key to everything here: m_states[p] is the
// document text after p undoable steps, and m_names[p] the operation that led there. Perform
// writes the entry for a new position, Undo and Redo compare State() with the entry they arrive
// at. Every random choice comes from m_random, so a change to the number or order of picks changes
// the history that a seed gives.
class RandomHistory {
public:
    // Without inversions, the normals step only edits sharp edges. In
    // calibrated shots, marker edits retriangulate their locators.
    explicit RandomHistory(unsigned seed, bool inversions = true, bool calibrated = true)
        : m_seed(seed), m_random(seed), m_inversions(inversions), m_calibrated(calibrated) {
        // mkdtemp replaces the X characters in place, hence the writable buffer. If it fails,
        // m_folder stays empty and Run reports that instead of starting. The folder has to exist
        // before Populate, which writes the texture file into it.
        std::string pattern = (std::filesystem::temp_directory_path() / "tfhistory-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            m_folder = pattern;
        // Positions index m_states, so the action list must not drop its oldest steps during a
        // run: each later state would then be compared with the wrong entry. The limit of 1048576
        // steps is far above what a run is expected to record.
        doc.Actions().SetMaxDepth(1u << 20);
        doc.sceneKernel.SetTextureCommands(std::make_unique<CtxTextureCommands>(doc.sceneKernel));
        Populate();
        // Whatever Populate recorded is forgotten, so position 0 is the filled document and the
        // undo-all at the end of Run stops there, not at an empty one.
        doc.main.ClearUndoHistory();
    }
    // The body runs before the members are destroyed, so doc still exists while its scratch files
    // are removed.
    ~RandomHistory() {
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder);
    }

    // Steps of performing, undoing and redoing at random, then undo-all and
    // redo-all. False after the first mismatch, which is reported.
    bool Run(int steps) {
        if (m_folder.empty())
            return Fail("no scratch folder");
        // Entry 0 stands for position 0, so Run expects an empty undo history, as the constructor
        // leaves it.
        m_states.assign(1, State());
        m_names.assign(1, "start");
        for (m_step = 0; m_step < steps; ++m_step) {
            // With steps on both sides, about 18 rolls in 100 undo, 12 redo and 70 perform. A roll
            // below 18 at position 0 falls through to the redo test, so a roll of 5 there redoes
            // if it can and performs otherwise.
            const int roll = Pick(100);
            bool ok = true;
            if (roll < 18 && Position() > 0)
                ok = Undo();
            else if (roll < 30 && doc.Actions().GetRedoCount() > 0)
                ok = Redo();
            else
                ok = Perform();
            if (!ok)
                return false;
        }
        // The way back to position 0 and then forward to the last step visits every remaining
        // position once in each direction, and each stop is compared. The loops end because Undo
        // and Redo fail unless the position moves by exactly one.
        while (Position() > 0)
            if (!Undo())
                return false;
        while (doc.Actions().GetRedoCount() > 0)
            if (!Redo())
                return false;
        return true;
    }

    // Counts the operations tried, including those that found nothing to do and recorded no step,
    // so it can be higher than the number of undoable steps.
    int Performed() const { return m_performed; }

    // Declared before the other members, so it is built first and destroyed last.
    lktest::Document doc;

private:
    // --- The document at the start: a group of two meshes, a root mesh, a
    // primitive, a plain material, a material with a texture image read
    // from a file, two locators with markers in two shots.
    void Populate() {
        // The shots come first because the locators below are given their ids, and ShotId() later
        // picks from the same list.
        m_shots = {doc.AddShot(Vect(0, 0, -10), m_calibrated), doc.AddShot(Vect(3, 0, -10), m_calibrated)};
        auto* group = new CsgGroup;
        group->GetTransformParams().SetTranslation(Vect(1, 0.5, 0));
        CsgMesh* a = meshact::MakeMesh(meshact::Shape::Cube);
        CsgMesh* b = meshact::MakeMesh(meshact::Shape::Grid);
        b->GetTransformParams().SetTranslation(Vect(0, 3, 0));
        a->SetParent(group);
        b->SetParent(group);
        doc.sceneKernel.InsertEntity(group, false, true, -1);
        CsgMesh* prism = meshact::MakeMesh(meshact::Shape::LPrism);
        prism->GetTransformParams().SetRotation(Vect(0.3, 0.1, -0.2));
        doc.sceneKernel.InsertEntity(prism, false, false, -1);
        doc.sceneKernel.InsertEntity(new CsgCube(Vect(-3, 0, 0), 2.0f, 1, 1, 1), false, false, -1);
        auto* material = new CsgTexturableColorMaterial;
        material->SetName("paint");
        // Materials are remembered by id, not by pointer. The operations look the entity up again
        // each time and skip their work if it is not there or has another type.
        m_materialId = doc.sceneKernel.InsertEntity(material, false, false, -1);
        // The face groups the meshes' faces name belong to a material, as in
        // a loaded document, so that a new group never takes their numbers.
        for (int group = 1; group <= 3; ++group)
            doc.scene.RestoreFaceGroup(group, material);
        auto* texture = new CsgFileTexture;
        // The held image and the file each get their own random pixels, as TextureImage is called
        // twice. State() shows the held image as long as there is one and reads the file
        // otherwise.
        texture->SetImage(TextureImage(6, 4));
        if (!m_folder.empty()) {
            texture->SetPath(CqvString((m_folder / "photo.png").string()));
            WriteTextureFile(texture->GetPath(), 6, 4);
        }
        doc.sceneKernel.InsertEntity(texture, false, false, -1);
        auto* photo = new CsgTexturableColorMaterial;
        photo->SetName("photo");
        // The TextureImage operation reaches the texture through this material, so the link is set
        // before the material is inserted.
        photo->SetTexture(texture);
        m_photoId = doc.sceneKernel.InsertEntity(photo, false, false, -1);
        for (int i = 0; i < 2; ++i)
            doc.AddLocator(2, m_shots);
        // One more locator, made from a point alone, so that the marker operations also meet a
        // locator that was given no marker here.
        doc.locators.AddLocator(Vect(0.1, 0.2, 0.3));
    }

    // --- Picks.
    int Pick(int count) { return count <= 0 ? 0 : std::uniform_int_distribution<int>(0, count - 1)(m_random); }
    // The low end can come up, the high end is left out, so Real(0.5, 2) gives no zero and no
    // negative scale.
    double Real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_random); }
    Vect Offset() { return Vect(Real(-1, 1), Real(-1, 1), Real(-1, 1)); }
    // Matches derived types as well: All<CsgTransformed>() returns meshes, groups and locators
    // together. The result is a copy of the pointers, so a caller may change the document while it
    // walks the list. It is collected anew on each call, because any step may add or remove
    // entities.
    template <class T> std::vector<T*> All() {
        std::vector<T*> out;
        CqvMapIterator<CqvEntity*> it = doc.Db().GetEntityIterator();
        for (it.First(); !it.IsDone(); it.Next())
            if (auto* found = dynamic_cast<T*>(it.GetCurrent()))
                out.push_back(found);
        return out;
    }
    // Null when the document has no such entity, which callers must expect, since deletions may
    // have removed the last one.
    template <class T> T* One() {
        const std::vector<T*> all = All<T>();
        return all.empty() ? nullptr : all[static_cast<std::size_t>(Pick(static_cast<int>(all.size())))];
    }
    // Picks once and gives up with null if the mesh is empty or has 300 faces or more, so the
    // caller skips its operation and does not try another mesh. A result has at least one face,
    // which is what makes mesh->GetFace(Pick(count)) valid in the callers.
    CsgMesh* SmallMesh() {
        CsgMesh* mesh = One<CsgMesh>();
        return mesh != nullptr && mesh->GetFaceCount() > 0 && mesh->GetFaceCount() < 300 ? mesh : nullptr;
    }
    // A coin is tossed for each mesh under 300 faces. The result may be empty, and unlike
    // SmallMesh it may hold a mesh without faces.
    CqvCollection<CsgMesh*> SmallMeshes() {
        CqvCollection<CsgMesh*> out;
        for (CsgMesh* mesh : All<CsgMesh>())
            if (mesh->GetFaceCount() < 300 && Pick(2) == 0)
                out.Add(mesh);
        return out;
    }
    std::int32_t ShotId() { return m_shots[static_cast<std::size_t>(Pick(static_cast<int>(m_shots.size())))]; }
    CqvVect2<double> Pixel() { return CqvVect2<double>(Real(10, 630), Real(10, 470)); }
    // The caller owns the returned image: Populate hands it to the texture, WriteTextureFile puts
    // it in a unique_ptr. Pixels are addressed row first.
    CqvImageT<CqvColor>* TextureImage(int width, int height) {
        auto* image = new CqvImageT<CqvColor>(width, height, true);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                (*image)[y][x] = CqvColor(static_cast<unsigned char>(Pick(256)), static_cast<unsigned char>(Pick(256)),
                                          static_cast<unsigned char>(Pick(256)));
        return image;
    }
    // As an outside image editor would change the texture's file.
    void WriteTextureFile(const CqvString& path, int width, int height) {
        std::unique_ptr<CqvImageT<CqvColor>> image(TextureImage(width, height));
        CqvPNGSaver().Save(*image, path);
    }

    // --- The operations, each as a user's command would call the kernels.
    struct Op {
        const char* name;
        // Takes the history as an argument and captures nothing, since one table serves all
        // instances. It may return without touching the document; Perform then checks that nothing
        // changed. Otherwise it must record exactly one undoable step.
        std::function<void(RandomHistory&)> run;
    };
    // Perform picks by index, so adding, removing or moving an entry changes what every seed
    // replays.
    static const std::vector<Op>& Ops() {
        static const std::vector<Op> ops = {
            {"AddObject",
             [](RandomHistory& h) {
                 // Bounds the number of meshes, as each step saves the whole document and keeps
                 // its text. With 12 meshes one more may still come, with 13 none.
                 if (h.All<CsgMesh>().size() > 12)
                     return;
                 CsgMesh* mesh = meshact::MakeMesh(static_cast<meshact::Shape>(h.Pick(3)));
                 mesh->GetTransformParams().SetTranslation(h.Offset() * 4.0);
                 h.doc.sceneKernel.AddObject(mesh, h.Pick(2) == 0, false);
             }},
            {"DeleteObject",
             [](RandomHistory& h) {
                 // Deletes about one time in three when picked, so the document is not emptied too
                 // soon. The object may be a group, a mesh, a locator or another transformed
                 // object.
                 if (CsgTransformed* object = h.One<CsgTransformed>(); object != nullptr && h.Pick(3) == 0)
                     h.doc.sceneKernel.DeleteObject(object->GetId());
             }},
            {"Duplicate",
             [](RandomHistory& h) {
                 CsgMesh* mesh = h.SmallMesh();
                 if (mesh == nullptr || h.All<CsgMesh>().size() > 12)
                     return;
                 CqvCollection<CqvEntity*> list;
                 list.Add(mesh);
                 h.doc.sceneKernel.Duplicate(list);
             }},
            {"Mirror",
             [](RandomHistory& h) {
                 CsgMesh* mesh = h.SmallMesh();
                 // The y component is fixed at 1, so the vector is not zero even when both picks
                 // give 0.
                 if (mesh != nullptr && h.All<CsgMesh>().size() <= 12)
                     h.doc.sceneKernel.MirrorObject(mesh, h.Offset(), Vect(h.Pick(2), 1, h.Pick(2)));
             }},
            {"MergeMesh",
             [](RandomHistory& h) {
                 CqvCollection<CsgMesh*> meshes = h.SmallMeshes();
                 // A merge needs two meshes. With fewer the operation ends here as one that
                 // records no step.
                 if (meshes.GetCount() >= 2)
                     h.doc.sceneKernel.MergeMesh(meshes);
             }},
            {"SelectComponent",
             [](RandomHistory& h) {
                 CsgMesh* mesh = h.SmallMesh();
                 if (mesh == nullptr)
                     return;
                 // Two times in three the component is switched on, so selections tend to grow and
                 // the operations that work on selected components find some.
                 const bool on = h.Pick(3) != 0;
                 switch (h.Pick(6)) {
                 case 0:
                     h.doc.sceneKernel.EditFacesSelection(mesh, h.Pick(mesh->GetFaceCount()), on);
                     break;
                 case 1:
                     h.doc.sceneKernel.EditEdgesSelection(mesh, h.Pick(mesh->GetEdgeCount()), on);
                     break;
                 case 2:
                     h.doc.sceneKernel.EditVerticesSelection(mesh, h.Pick(mesh->GetVertexCount()), on);
                     break;
                 case 3:
                     h.doc.sceneKernel.NewFacesSelection(mesh, h.Pick(mesh->GetFaceCount()));
                     break;
                 case 4:
                     h.doc.sceneKernel.NewEdgesSelection(mesh, h.Pick(mesh->GetEdgeCount()));
                     break;
                 default:
                     h.doc.sceneKernel.ResetFacesSelection();
                     break;
                 }
             }},
            {"SelectObject",
             [](RandomHistory& h) {
                 CsgTransformed* object = h.One<CsgTransformed>();
                 if (object == nullptr)
                     return;
                 switch (h.Pick(4)) {
                 case 0:
                     h.doc.sceneKernel.EditTransformedSelection(object, h.Pick(2) == 0);
                     break;
                 case 1:
                     h.doc.sceneKernel.NewTransformedSelection(object);
                     break;
                 case 2:
                     h.doc.sceneKernel.ResetTransformedSelection();
                     break;
                 default:
                     h.doc.sceneKernel.SelectAll();
                     break;
                 }
             }},
            {"Split",
             [](RandomHistory& h) {
                 CsgMesh* mesh = h.SmallMesh();
                 if (mesh == nullptr)
                     return;
                 CqvFace* face = mesh->GetFace(h.Pick(mesh->GetFaceCount()));
                 CqvCollection<CqvVertex*> corners;
                 face->GetVertices(corners);
                 // A triangle has no two corners that are not neighbours, so there is nothing to
                 // split.
                 if (corners.GetCount() < 4)
                     return;
                 const int a = h.Pick(corners.GetCount());
                 // Two places further round the loop is neither the same corner nor a neighbour
                 // when there are at least four. With 4 corners and a = 3, b is 5 % 4 = 1, the
                 // opposite corner; with 5 corners and a = 4, b is 1.
                 const int b = (a + 2) % corners.GetCount();
                 h.doc.sceneKernel.Split(mesh, face, corners[a], corners[b], CqvCollection<Vect>());
             }},
            {"SplitEdge",
             [](RandomHistory& h) {
                 if (CsgMesh* mesh = h.SmallMesh()) {
                     CqvEdge* edge = mesh->GetEdge(h.Pick(mesh->GetEdgeCount()));
                     CqvVertex *a = nullptr, *b = nullptr;
                     edge->GetVertices(a, b);
                     // Keeps the new point on the edge but away from its ends, so that no edge of
                     // almost no length comes out. With a.x = 0, b.x = 2 and t = 0.25, x is 0.5.
                     const double t = h.Real(0.2, 0.8);
                     h.doc.sceneKernel.SplitEdge(
                         mesh, edge, Vect(a->x + t * (b->x - a->x), a->y + t * (b->y - a->y), a->z + t * (b->z - a->z)));
                 }
             }},
            {"Subdivide",
             [](RandomHistory& h) {
                 CqvCollection<CsgMesh*> meshes = h.SmallMeshes();
                 // These operations multiply faces, so one mesh above 60 faces calls off the whole
                 // step, not just its own part.
                 for (int i = 0; i < meshes.GetCount(); ++i)
                     if (meshes[i]->GetFaceCount() > 60)
                         return;
                 switch (h.Pick(3)) {
                 case 0:
                     h.doc.sceneKernel.Subdivide(meshes, h.Pick(2) == 0, h.Pick(4));
                     break;
                 case 1:
                     h.doc.sceneKernel.Triangulate(meshes, h.Pick(2) == 0);
                     break;
                 default:
                     h.doc.sceneKernel.SubdivideEdges(meshes);
                     break;
                 }
             }},
            {"DeleteComponents",
             [](RandomHistory& h) {
                 // The meshes are picked without regard to their selection, so this may well find
                 // nothing to delete. Perform then expects an unchanged document.
                 h.doc.sceneKernel.DeleteMeshSelectedItems(h.SmallMeshes(), h.Pick(3));
             }},
            {"Normals",
             [](RandomHistory& h) {
                 CqvCollection<CsgMesh*> meshes = h.SmallMeshes();
                 switch (h.Pick(3)) {
                 case 0:
                     // The pick above is made either way. With inversions off this case does
                     // nothing and passes as an operation without a step.
                     if (h.m_inversions)
                         h.doc.sceneKernel.InvertNormals(meshes);
                     break;
                 case 1:
                     h.doc.sceneKernel.EditSharpEdges(meshes, h.Pick(2) == 0);
                     break;
                 default:
                     h.doc.sceneKernel.EditSharpEdges(meshes, std::int32_t{30});
                     break;
                 }
             }},
            // Not the face merge: its redo on the mesh its undo restored can
            // merge otherwise than its first run did (an open fault).
            {"Glue",
             [](RandomHistory& h) {
                 if (CsgMesh* mesh = h.SmallMesh())
                     h.doc.sceneKernel.GlueVertices(mesh);
             }},
            {"ExtrudeBevel",
             [](RandomHistory& h) {
                 CsgMesh* mesh = h.SmallMesh();
                 // A tighter limit than that of SmallMesh, because both operations add faces.
                 if (mesh == nullptr || mesh->GetFaceCount() > 120)
                     return;
                 if (h.Pick(2) == 0)
                     h.doc.sceneKernel.Extrude(mesh, h.Real(0.1, 0.6));
                 else
                     h.doc.sceneKernel.Bevel(mesh, h.Real(0.1, 0.4), 1 + h.Pick(2));
             }},
            {"MoveVertices",
             [](RandomHistory& h) {
                 CsgMesh* mesh = h.SmallMesh();
                 if (mesh == nullptr)
                     return;
                 CqvCollection<int> indices;
                 // The three lists run in parallel: entry k of before and after belongs to the
                 // vertex indices[k].
                 CqvCollection<Vect> before, after;
                 const Vect offset = h.Offset();
                 for (int i = 0; i < mesh->GetVertexCount(); ++i) {
                     if (h.Pick(4) != 0)
                         continue;
                     // The vertex is moved here, before the kernel is called, as a drag has
                     // already moved it when the command is recorded. The old place must be read
                     // first. With x = 1 and an offset of 0.5, before holds 1, after holds 1.5 and
                     // the vertex already stands at 1.5.
                     CqvVertex* v = mesh->GetVertex(i);
                     indices.Add(i);
                     before.Add(Vect(v->x, v->y, v->z));
                     after.Add(Vect(v->x + offset.x, v->y + offset.y, v->z + offset.z));
                     v->x += offset.x, v->y += offset.y, v->z += offset.z;
                 }
                 h.doc.sceneKernel.MoveVertices(mesh, indices, before, after);
             }},
            {"TransformUV",
             [](RandomHistory& h) {
                 CsgMesh* mesh = h.SmallMesh();
                 if (mesh == nullptr)
                     return;
                 // The records of face corners, as the mapping editor drags
                 // them, each once.
                 std::map<CqvUV*, Vect> start;
                 const double du = h.Real(-0.3, 0.3);
                 for (int f = 0; f < mesh->GetFaceCount(); ++f) {
                     if (h.Pick(3) != 0)
                         continue;
                     CqvCollection<CqvHalfEdge*> loop;
                     mesh->GetFace(f)->GetHalfEdges(loop);
                     // Half-edges can share one UV record. The emplace succeeds just the first
                     // time a record is met, and the shift depends on it, so a shared record moves
                     // by du once and start keeps the value from before the move. With u = 0.2 and
                     // du = 0.1, a record met twice ends at 0.3, not 0.4. Corners without a record
                     // are passed over.
                     for (int k = 0; k < loop.GetCount(); ++k)
                         if (CqvUV* uv = loop[k]->GetCurrentUV();
                             uv != nullptr && start.emplace(uv, Vect(uv->u, uv->v, uv->w)).second)
                             uv->u += du;
                 }
                 // The map holds the old coordinates; the new ones are already in the records.
                 h.doc.sceneKernel.TransformUV(mesh, start);
             }},
            {"Drag",
             [](RandomHistory& h) {
                 std::vector<CsgTransformed*> objects = h.All<CsgTransformed>();
                 if (objects.empty())
                     return;
                 // A random place and rotation for the manipulator, so that moves along its axes
                 // differ from moves along the world axes.
                 CsgTransformParams frame;
                 frame.SetTranslation(h.Offset());
                 frame.SetRotation(h.Offset());
                 // The manipulator goes at the end of the drag, before the
                 // actions' undo: they must not need it.
                 CsgManipTransformLink::Owner owner(frame);
                 // Chosen once for the whole drag, because the targets are filled differently for
                 // vertices and for whole objects, and the kernel call below must match them.
                 const bool vertices = h.Pick(2) == 0;
                 CsgTransformTargetMap targets;
                 for (CsgTransformed* object : objects) {
                     // An undone move leaves a locator's point marked as
                     // placed, as it always has: only placed ones are moved.
                     auto* locator = dynamic_cast<CsgLocator*>(object);
                     if (h.Pick(2) != 0 ||
                         (locator != nullptr && locator->GetLocator() != nullptr && !locator->GetLocator()->m_hasPosition))
                         continue;
                     // The target keeps the transform the object has at the start of the drag. In
                     // a vertex drag, objects other than meshes stay in the map too, with no
                     // vertex positions.
                     CsgTransformTarget& target = targets[object];
                     target.object = object;
                     target.transform = object->GetTransformParams();
                     auto* mesh = dynamic_cast<CsgMesh*>(object);
                     if (!vertices || mesh == nullptr)
                         continue;
                     // Selected vertices are all taken, others about one time in five, so a mesh
                     // without a selection usually has something to move as well.
                     for (int i = 0; i < mesh->GetVertexCount(); ++i)
                         if (mesh->GetVertex(i)->selected || h.Pick(5) == 0) {
                             const CqvVertex* v = mesh->GetVertex(i);
                             // Taken from the mesh's own space to the world and from there into
                             // the manipulator's frame, so the stored positions are relative to
                             // the manipulator whatever the transform of the mesh is.
                             target.vertexPositions[i] =
                                 frame.InverseTransformPoint(mesh->LocalToWorld(Vect(v->x, v->y, v->z)));
                         }
                 }
                 CsgKernel& k = h.doc.sceneKernel;
                 switch (h.Pick(3)) {
                 case 0:
                     vertices ? k.TranslateVertices(targets, owner.GetLink(), h.Offset())
                              : k.TranslateTransformed(targets, owner.GetLink(), h.Offset());
                     break;
                 case 1:
                     vertices ? k.RotateVertices(targets, owner.GetLink(), h.Offset())
                              : k.RotateTransformed(targets, owner.GetLink(), h.Offset());
                     break;
                 default: {
                     // Factors from 0.5 up to 2 neither flatten nor mirror, so a scale does not
                     // destroy the shape it works on.
                     const Vect s(h.Real(0.5, 2), h.Real(0.5, 2), h.Real(0.5, 2));
                     vertices ? k.ScaleVertices(targets, owner.GetLink(), s)
                              : k.ScaleTransformed(targets, owner.GetLink(), s);
                     break;
                 }
                 }
             }},
            {"Pivot",
             [](RandomHistory& h) {
                 CsgTransformed* object = h.One<CsgTransformed>();
                 if (object == nullptr)
                     return;
                 CsgTransformParams frame;
                 CsgManipTransformLink::Owner owner(frame);
                 if (h.Pick(2) == 0) {
                     h.doc.sceneKernel.TranslatePivots(object, owner.GetLink(), h.Offset());
                 } else {
                     // A changed copy is passed in. The object itself must stay as it is until the
                     // kernel call, or the action could not find the old transform on it.
                     CsgTransformParams placed = object->GetTransformParams();
                     placed.SetTranslation(placed.GetTranslation() + h.Offset());
                     h.doc.sceneKernel.SetGlobalTransform(object, placed);
                 }
             }},
            {"Property",
             [](RandomHistory& h) {
                 CsgTransformed* object = h.One<CsgTransformed>();
                 if (object == nullptr)
                     return;
                 // Half the time a cube has one of its own properties changed; otherwise it gets a
                 // new scale like any other object.
                 if (auto* cube = dynamic_cast<CsgCube*>(object); cube != nullptr && h.Pick(2) == 0) {
                     if (h.Pick(2) == 0)
                         h.doc.sceneKernel.ChangeDoubleProperty(cube, CsgCube::kSizeId, h.Real(0.5, 3));
                     else
                         h.doc.sceneKernel.ChangeIntProperty(cube, CsgCube::kXSubdivisionsId, 1 + h.Pick(3));
                     return;
                 }
                 CsgTransformParams changed = object->GetTransformParams();
                 changed.SetScaling(Vect(h.Real(0.5, 2), h.Real(0.5, 2), h.Real(0.5, 2)));
                 h.doc.sceneKernel.ChangeTransformProperty(object, 15000000, changed);
             }},
            {"AssignMaterial",
             [](RandomHistory& h) {
                 CsgMesh* mesh = h.SmallMesh();
                 // The cast gives null both for a missing entity and for one of another type, so
                 // the single test below covers either case.
                 auto* material = dynamic_cast<CsgTexturableColorMaterial*>(
                     h.doc.Db().GetEntity(h.Pick(2) == 0 ? h.m_materialId : h.m_photoId));
                 if (mesh == nullptr || material == nullptr)
                     return;
                 // About a third of the faces, possibly none. The step then has to record nothing
                 // or be undoable like any other.
                 CqvCollection<CqvFace*> faces;
                 for (int i = 0; i < mesh->GetFaceCount(); ++i)
                     if (h.Pick(3) == 0)
                         faces.Add(mesh->GetFace(i));
                 // About one time in four the action is built with no material, which is a case of
                 // its own and not the missing entity that was turned away above.
                 h.doc.sceneKernel.PerformAction(
                     new CtxAssignMaterialAction(mesh, faces, h.Pick(4) == 0 ? nullptr : material), false);
             }},
            {"TextureImage",
             [](RandomHistory& h) {
                 auto* photo = dynamic_cast<CsgTexturableColorMaterial*>(h.doc.Db().GetEntity(h.m_photoId));
                 if (photo == nullptr)
                     return;
                 auto* texture = dynamic_cast<CsgFileTexture*>(photo->GetTexturableColor().GetTexture());
                 // Null once a save has freed the image, which is common here because State()
                 // saves after every step.
                 const CqvImageT<CqvColor>* image = texture != nullptr ? texture->GetHeldImage() : nullptr;
                 const int width = image != nullptr ? image->GetWidth() : 1;
                 const int height = image != nullptr ? image->GetHeight() : 1;
                 switch (h.Pick(4)) {
                 case 0:
                     // The file changed outside, then read again; often the
                     // image was freed by the save before (as each save of
                     // the history frees it), so that the picture before is
                     // no longer in the file.
                     if (texture != nullptr && h.Pick(3) != 0 && !texture->GetPath().IsEmpty())
                         h.WriteTextureFile(texture->GetPath(), 1 + h.Pick(8), 1 + h.Pick(8));
                     h.doc.sceneKernel.ReloadTexture(photo);
                     break;
                 case 1:
                     // A held picture of more than 256 pixels is halved without a toss: 32 by 16
                     // makes 512 and shrinks, while 16 by 16 makes exactly 256 and may still
                     // double.
                     h.doc.sceneKernel.ScaleTexture(width * height > 256 || h.Pick(2) == 0 ? 0.5f : 2.0f, photo);
                     break;
                 case 2:
                     h.doc.sceneKernel.RotateTexture(photo, h.Pick(2) == 0);
                     break;
                 default:
                     h.doc.sceneKernel.FlipTexture(photo, h.Pick(2) == 0);
                     break;
                 }
             }},
            {"Locator",
             [](RandomHistory& h) {
                 switch (h.Pick(2)) {
                 case 0:
                     h.doc.locators.AddLocator(h.Offset());
                     break;
                 default:
                     h.doc.locators.AddLocatorWithMarker(h.Pixel(), h.ShotId(), false);
                     break;
                 }
             }},
            {"Marker",
             [](RandomHistory& h) {
                 CsgLocator* locator = h.One<CsgLocator>();
                 if (locator == nullptr)
                     return;
                 const std::int32_t shot = h.ShotId();
                 // Two of the four picks delete, so locators keep losing markers and the add and
                 // move cases meet both kinds.
                 switch (h.Pick(4)) {
                 case 0:
                     h.doc.locators.AddMarker(h.Pixel(), shot, locator->GetId());
                     break;
                 case 1:
                     // A move needs a marker of this locator in this shot. Without one the step
                     // does nothing.
                     if (h.doc.locators.GetMarker(shot, locator->GetId()) != nullptr)
                         h.doc.locators.MoveMarker(h.Pixel(), shot, locator->GetId());
                     break;
                 default: {
                     CqvCollection<CsgLocator*> list;
                     list.Add(locator);
                     h.doc.locators.DeleteMarkers(list, h.Pick(2) == 0 ? -1 : shot);
                     break;
                 }
                 }
             }},
            {"Constraint",
             [](RandomHistory& h) {
                 std::vector<CsgLocator*> locators = h.All<CsgLocator>();
                 if (locators.size() < 2)
                     return;
                 auto* constraint = new CqvPointConstraint(CqvPointConstraint::kSharedCoordinate);
                 constraint->SetAxis(1 + h.Pick(3), h.Real(-1, 1));
                 // Takes the first two locators found, not a random pair, so repeated steps can
                 // put several constraints on the same two.
                 constraint->AddLocatorId(locators[0]->GetId());
                 constraint->AddLocatorId(locators[1]->GetId());
                 h.doc.locators.AddGeometricConstraint(constraint);
             }},
        };
        return ops;
    }

    // --- Steps.
    int Position() {
        // The number of undoable steps, which is the index into m_states and m_names. It relies on
        // the list naming every step that can be undone.
        std::vector<CqvString> labels;
        doc.Actions().ListUndoLabels(labels, -1);
        return static_cast<int>(labels.size());
    }

    bool Perform() {
        const Op& op = Ops()[static_cast<std::size_t>(Pick(static_cast<int>(Ops().size())))];
        // Taken before and after the operation, as the difference is the sole sign of whether a
        // step was recorded.
        const int before = Position();
        op.run(*this);
        ++m_performed;
        const int after = Position();
        const std::string state = State();
        // Nothing recorded, nothing changed.
        if (after == before)
            return Expect(state, before, std::string(op.name) + ", which recorded no step,");
        // One command must be one step for the user. A second step would also leave a position
        // without an entry in m_states.
        if (after != before + 1)
            return Fail(std::string(op.name) + " recorded " + std::to_string(after - before) + " steps");
        if (state.rfind(kNotSaved, 0) == 0)
            return Fail(std::string(op.name) + " left a document that does not save");
        // A new step after some undos ends the branch that could be redone, so its entries go as
        // well. With 8 entries and a step from position 3 to 4, entries 0 to 3 stay and the new
        // state becomes entry 4.
        m_states.resize(static_cast<std::size_t>(after));
        m_names.resize(static_cast<std::size_t>(after));
        // The state is stored here without a comparison. It is tested when a later undo or redo
        // comes back to this position.
        m_states.push_back(state);
        std::vector<CqvString> labels;
        doc.Actions().ListUndoLabels(labels, -1);
        m_names.push_back(std::string(op.name) + (labels.empty() ? "" : " (" + std::string(labels.back().ToCharString()) + ")"));
        if (!CheckMeshes(op.name))
            return false;
        return true;
    }

    // Needs a position above 0, which Run checks first.
    bool Undo() {
        const int from = Position();
        // Read before the step back, because the entry at the old position names the operation
        // being undone.
        const std::string what = m_names[static_cast<std::size_t>(from)];
        doc.Actions().UndoGroup(0, false);
        if (Position() != from - 1)
            return Fail("undo of " + what + " did not step back");
        return Expect(State(), from - 1, "undo of " + what) && CheckMeshes("undo of " + what);
    }

    bool Redo() {
        const int from = Position();
        doc.Actions().RedoGroup();
        // The bound is tested before the name is read: a redo past the last known entry has
        // nothing to be compared with.
        if (Position() != from + 1 || static_cast<std::size_t>(from + 1) >= m_states.size())
            return Fail("redo did not step forward");
        const std::string what = m_names[static_cast<std::size_t>(from + 1)];
        return Expect(State(), from + 1, "redo of " + what) && CheckMeshes("redo of " + what);
    }

    // Covers what the text comparison can't show: a mesh may have broken links between its
    // vertices, edges and faces. All meshes are looked at, not just the one the operation worked
    // on.
    bool CheckMeshes(const std::string& what) {
        for (CsgMesh* mesh : All<CsgMesh>())
            if (const ::testing::AssertionResult sound = CheckMeshInvariants(mesh->GetTopoMesh()); !sound)
                return Fail(what + " left a broken mesh " + std::to_string(mesh->GetId()) + ": " + sound.message());
        return true;
    }

    bool Expect(const std::string& state, int position, const std::string& what) {
        // A document that no longer saves would leave nothing to compare.
        if (state.rfind(kNotSaved, 0) == 0)
            return Fail(what + " left a document that does not save");
        // The position must have an entry already; the callers see to that before they call.
        const std::string& want = m_states[static_cast<std::size_t>(position)];
        if (state == want)
            return true;
        std::size_t at = 0;
        while (at < state.size() && at < want.size() && state[at] == want[at])
            ++at;
        // Shows up to 300 characters before the first difference and 300 from it on. With a
        // difference at 1000 the excerpt starts at 700, with one at 120 it starts at 0. If one
        // text is the beginning of the other, the difference is where the shorter one ends.
        const std::size_t from = at > 300 ? at - 300 : 0;
        // What State() adds after the saved document, the selections and pictures, is printed as a
        // whole, since a difference there may lie outside the excerpt.
        auto tail = [](const std::string& text) {
            const std::size_t end = text.find("</QVML>");
            return end == std::string::npos ? std::string() : text.substr(end);
        };
        return Fail(what + " at history position " + std::to_string(position) + ": the document differs\n--- then:\n" +
                    want.substr(from, 600) + "\n...\n" + tail(want) + "\n--- now:\n" + state.substr(from, 600) +
                    "\n...\n" + tail(state));
    }

    // Reports without stopping the test and returns false, so callers can write return Fail(...)
    // and Run ends at once. The list leaves out entry 0, the start, and includes steps that are
    // undone at the moment.
    bool Fail(const std::string& message) {
        std::string history;
        for (std::size_t i = 1; i < m_names.size(); ++i)
            history += (i > 1 ? ", " : "") + m_names[i];
        ADD_FAILURE() << "seed " << m_seed << ", step " << m_step << ": " << message << "\nhistory: " << history;
        return false;
    }

    // --- The document as a save writes it, with the component selection, the unedited
    // flags and the group links, which a save leaves out or writes elsewhere.
    std::string State() {
        // The same file is written again for each state. The text is read into memory, so the
        // earlier states do not depend on it.
        const std::filesystem::path path = m_folder / "history.qvi";
        std::string out;
        if (doc.Db().SaveQvml(CqvString(path.string()), 2, -1, false)) {
            // Binary, so that no line end is converted and the comparison is truly byte for byte.
            std::ifstream in(path, std::ios::binary);
            out.assign(std::istreambuf_iterator<char>(in), {});
        } else {
            // The object and texture lines are still added below, so a failed save is recognised
            // by how the text begins and not by equality.
            out = kNotSaved;
        }
        // Not the selection of whole objects: an object's removal drops it,
        // and the undo of a deletion selects nothing, by design.
        out += "\n";
        for (CsgTransformed* object : All<CsgTransformed>()) {
            // An object with id 12 in group 7 begins its line with "12 in 7", a root object with
            // "12 in -1". A group adds the ids of its children in their order, so an undo that
            // puts a child back at another place is noticed.
            out += std::to_string(object->GetId()) + " in " +
                   std::to_string(object->IsRoot() ? -1 : object->GetParent()->GetId());
            if (auto* group = dynamic_cast<CsgGroup*>(object))
                for (int i = 0; i < group->GetChildCount(); ++i)
                    out += " " + std::to_string(group->GetChild(i)->GetId());
            if (auto* mesh = dynamic_cast<CsgMesh*>(object)) {
                out += " unedited " + std::to_string(mesh->IsUnedited()) + " ";
                // One digit for each vertex, edge and face by index, so a selection that comes
                // back on another component differs as well.
                CqvTopoMesh& topo = mesh->GetTopoMesh();
                for (int i = 0; i < topo.GetVertexCount(); ++i)
                    out += topo.Vertices()[i]->selected ? '1' : '0';
                out += ' ';
                for (int i = 0; i < topo.GetEdgeCount(); ++i)
                    out += topo.Edges()[i]->selected ? '1' : '0';
                out += ' ';
                for (int i = 0; i < topo.GetFaceCount(); ++i)
                    out += topo.Faces()[i]->selected ? '1' : '0';
            }
            out += "\n";
        }
        // The picture each texture shows: its held image, or else its file's
        // (a save writes the image there and frees it).
        for (CsgFileTexture* texture : All<CsgFileTexture>()) {
            out += "texture " + std::to_string(texture->GetId());
            // Owns a picture read from the file. It is declared out here because image may point
            // into it until the pixels are written.
            std::unique_ptr<CqvImage> read;
            const CqvImageT<CqvColor>* image = texture->GetHeldImage();
            if (image == nullptr && !texture->GetPath().IsEmpty()) {
                read.reset(CqvImageLoader().Load(texture->GetPath()));
                // A file that can't be read as a colour image leaves null, and the line then holds
                // the texture's id alone.
                image = dynamic_cast<const CqvImageT<CqvColor>*>(read.get());
            }
            if (image != nullptr) {
                out += " " + std::to_string(image->GetWidth()) + "x" + std::to_string(image->GetHeight());
                // A space, six hex digits and the closing zero fill the 8 characters exactly. Red
                // 255, green 0 and blue 16 give " ff0010".
                char hex[8];
                for (int y = 0; y < image->GetHeight(); ++y)
                    for (int x = 0; x < image->GetWidth(); ++x) {
                        const CqvColor& c = (*image)[y][x];
                        std::snprintf(hex, sizeof hex, " %02x%02x%02x", c.red, c.green, c.blue);
                        out += hex;
                    }
            }
            out += "\n";
        }
        return out;
    }

    // Must differ from the way any saved document begins, since Perform and Expect test for it at
    // the start of the text.
    static constexpr const char* kNotSaved = "(not saved)";

    // Kept for the failure message, so that the same history can be run again.
    unsigned m_seed;
    std::mt19937 m_random;
    bool m_inversions;
    bool m_calibrated = true;
    std::filesystem::path m_folder;
    std::vector<std::int32_t> m_shots;
    // Stays -1 until Populate has inserted the material.
    std::int32_t m_materialId = -1;
    std::int32_t m_photoId = -1;
    // The document at each place of the history, and what led there.
    std::vector<std::string> m_states;
    // Has the same length as m_states at all times between steps; entry 0 is "start".
    std::vector<std::string> m_names;
    // Equals the number of steps asked for during the closing undo-all and redo-all, which tells a
    // failure there from one in the random part.
    int m_step = 0;
    int m_performed = 0;
};

} // namespace history
