// The scene's paint of one view, material by material with its overlay
// passes, and the scene's point and rectangle picking.
#include "scene/objects/CsgScene.h"

#include <GL/gl.h>

#include <cmath>
#include <typeinfo>
#include <vector>

#include "database/document/CqvDatabase.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "gl/CoglPort.h"
#include "scene/graph/CsgCamera.h"
#include "scene/drawing/CsgCameraMaterial.h"
#include "scene/drawing/CsgDefaultMaterial.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgLocator.h"
#include "scene/drawing/CsgLocatorMaterial.h"
#include "scene/objects/CsgManip.h"
#include "scene/drawing/CsgManipulatorMaterial.h"
#include "scene/drawing/CsgMaterial.h"
#include "scene/objects/CsgMesh.h"
#include "scene/drawing/CsgSelectionMaterial.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/drawing/CsgWireframeMaterial.h"
#include "scene/graph/CsgWorldSpace.h"
#include "scene/graph/sgGLMatrix.h"

namespace {

// True for T and for classes derived from it, and false for a null pointer, since dynamic_cast of
// null gives null.
template <class T> bool Is(const CqvEntity* e) {
    return dynamic_cast<const T*>(e) != nullptr;
}

// Multiplies onto the current matrix instead of replacing it, so callers enclose the call in
// glPushMatrix and glPopMatrix; without them one object's frame would carry over to the next.
void MultWorld(const CsgTransformed* object) {
    glMultMatrixd(sgToGLMatrix(object->GetWorldMatrix()).data());
}

// Entities of the database in id order, taken before a walk that may draw.
std::vector<CqvEntity*> Entities(CqvDatabase* database) {
    std::vector<CqvEntity*> out;
    // A scene without a database gives an empty list, so the passes and picks that walk it need no
    // check of their own.
    if (database == nullptr)
        return out;
    CqvMapIterator<CqvEntity*> it = database->GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next())
        out.push_back(it.GetCurrent());
    return out;
}

// Filters the same snapshot, so the meshes keep the id order.
std::vector<CsgMesh*> Meshes(CqvDatabase* database) {
    std::vector<CsgMesh*> out;
    for (CqvEntity* e : Entities(database))
        if (auto* mesh = dynamic_cast<CsgMesh*>(e))
            out.push_back(mesh);
    return out;
}

// One overlay pass: the material around every visible mesh, each drawn in its
// world frame.
template <class DrawMesh>
void DrawVisibleMeshes(CqvDatabase* database, CsgDrawContext& c, CsgMaterial* material, DrawMesh draw) {
    // A null material switches the whole pass off. The base scene's GetFaceNormalsMaterial returns
    // null, so the overlays that use it appear only when the derived scene supplies one.
    if (material == nullptr)
        return;
    material->Begin(c);
    material->Apply(c);
    for (CsgMesh* mesh : Meshes(database)) {
        if (!mesh->IsVisible())
            continue;
        glPushMatrix();
        MultWorld(mesh);
        draw(*mesh);
        glPopMatrix();
    }
    material->End(c);
}

} // namespace

// Paint ------------------------------------------------------------------------

void CsgScene::Draw(CsgDrawContext& c) {
    // Without a camera the paint ends before anything is touched, so a pending rebuild request and
    // the context's redraw flag survive until a later paint.
    CsgCamera* camera = c.GetCamera();
    if (camera == nullptr)
        return;
    // The port's GL context has to be current before the first GL call below, or the calls would
    // reach another context or none.
    if (CoglPort* port = c.GetPort())
        port->MakeCurrent();
    c.Prepare();
    camera->LoadMatrices();
    // The scene's request is passed to the context being painted and then dropped, so it is
    // consumed by the first view that gets this far.
    if (m_rebuildRequested) {
        c.RequestRedraw();
        m_rebuildRequested = false;
    }
    c.SetEditMode(m_selectionMode);
    SetupLight(c);
    // Drawing mode 3 clears the colour buffer in its own pass, which would wipe out an image drawn
    // here. In the other modes only a locked view draws the background here; an unlocked one gets
    // it from DrawListedObjects, when the camera itself is drawn as a user of its material.
    if (c.GetDrawingMode() != 3) {
        glPushMatrix();
        MultWorld(camera);
        if (c.GetDrawBackgroundImage() && c.IsViewLocked())
            camera->DrawBackgroundImage(c);
        glPopMatrix();
    }
    ApplyViewState(c);
    const std::vector<CqvEntity*> entities = Entities(m_database);
    // The user lists are kept between paints and refilled only when the context asks for a redraw,
    // when no default material is known, or when the default material is flagged for rebuild. This
    // must come before the passes, which read those lists.
    if (c.IsRedrawNeeded() || m_defaultMaterial == nullptr || m_defaultMaterial->NeedsRebuild()) {
        RebuildMaterialAssignments(c);
        m_entityCountAtRebuild = static_cast<std::int32_t>(entities.size());
    }
    if (c.GetDrawingMode() == 3) {
        // The visibility pass replaces all the others: no selection, overlay or manipulator is
        // drawn in this mode.
        DrawVisibilityPass(c);
    } else if (!camera->IsLocked() || camera->IsPositioned()) {
        // Reached unless the camera is locked and not yet positioned; in that case only the
        // background and the view state have been handled. The order of the passes matters, as the
        // overlays are meant to go on top of the materials.
        DrawMaterialPass(c);
        DrawSelectionPass(c);
        if (c.GetDraw3dObjects() && c.GetDrawNormals())
            DrawNormalsPass(c);
        if (c.GetDraw3dObjects() && c.GetDrawCentres())
            DrawCentresPass(c);
        if (m_highlightedFaceGroup != -1)
            DrawFaceGroupOutline(c);
        // DrawActive gets no frame of its own, so the object's world matrix is set up around it,
        // as for the hovered object below. Both pointers are used without a look into the
        // database, so they must be cleared before their entity goes away.
        if (m_activeObject != nullptr) {
            glPushMatrix();
            MultWorld(m_activeObject);
            m_activeObject->DrawActive(c);
            glPopMatrix();
        }
        if (m_hoveredObject != nullptr) {
            glPushMatrix();
            MultWorld(m_hoveredObject);
            m_hoveredObject->DrawHover(c);
            glPopMatrix();
        }
        DrawManipulators(c);
    }
    // Undoes the enable made by ApplyViewState for an active alpha, so blending does not leak into
    // whatever is drawn next in this GL context.
    glDisable(GL_BLEND);
    c.SetRedrawNeeded(false);
}

// GL transforms a light position by the modelview matrix in force at the call. With the identity
// loaded, the position counts in eye coordinates, so the light stays fixed to the viewer while the
// camera moves.
void CsgScene::SetupLight(CsgDrawContext&) {
    glPushMatrix();
    glLoadIdentity();
    // The fourth component of 0 makes this a directional light, shining from the viewer's side
    // along the z axis.
    const GLfloat position[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glPopMatrix();
}

// GL state persists between paints, so the smoothing, polygon mode, light model and cull face are
// set explicitly for either choice rather than only when switched on.
void CsgScene::ApplyViewState(CsgDrawContext& c) {
    if (c.GetAntialiasing()) {
        glEnable(GL_LINE_SMOOTH);
        glEnable(GL_POINT_SMOOTH);
    } else {
        glDisable(GL_LINE_SMOOTH);
        glDisable(GL_POINT_SMOOTH);
    }
    if (c.IsAlphaActive()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Choice 0 fills both sides. Choice 1 fills the front and reduces back-facing polygons to
    // points; any other value does the reverse.
    switch (c.GetPolygonModeChoice()) {
    case 0:
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        break;
    case 1:
        glPolygonMode(GL_FRONT, GL_FILL);
        glPolygonMode(GL_BACK, GL_POINT);
        break;
    default:
        glPolygonMode(GL_BACK, GL_FILL);
        glPolygonMode(GL_FRONT, GL_POINT);
        break;
    }
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, c.GetTwoSidedLighting());
    glBlendFunc(c.GetBlendSourceFactor(), c.GetBlendDestinationFactor());
    // This only selects the side to cull; whether culling is enabled at all is not decided here.
    glCullFace(c.GetCullFront() == 0 ? GL_BACK : GL_FRONT);
}

// A serial of 0 or less means that the group has no owner, and the default material answers, which
// may itself be null. An owner id that does not lead to a material also gives null, so callers
// test the result.
CsgMaterial* CsgScene::OwnerOfGroup(int group) {
    if (GetFaceGroupOwnerSerial(group) <= 0 || m_database == nullptr)
        return m_defaultMaterial;
    return dynamic_cast<CsgMaterial*>(m_database->GetEntity(GetFaceGroupOwner(group)));
}

// Works in two walks. The first finds the special materials and empties every user list, the
// second fills the lists. In a single walk, a mesh with id 4 could be added to a material with id
// 9, whose list would then be emptied when the walk reached it.
void CsgScene::RebuildMaterialAssignments(CsgDrawContext&) {
    m_defaultMaterial = nullptr;
    const std::vector<CqvEntity*> entities = Entities(m_database);
    for (CqvEntity* e : entities) {
        auto* material = dynamic_cast<CsgMaterial*>(e);
        if (material == nullptr)
            continue;
        // The default material is searched afresh at each rebuild, while the three below are
        // searched only when their pointer is null. In each case the lowest id of the class wins.
        if (m_defaultMaterial == nullptr && Is<CsgDefaultMaterial>(material))
            m_defaultMaterial = material;
        if (m_locatorMaterial == nullptr && Is<CsgLocatorMaterial>(material))
            m_locatorMaterial = material;
        if (m_cameraMaterial == nullptr && Is<CsgCameraMaterial>(material))
            m_cameraMaterial = material;
        if (m_manipulatorMaterial == nullptr && Is<CsgManipulatorMaterial>(material))
            m_manipulatorMaterial = material;
        material->ClearUsers();
    }
    // Returning here leaves every user list empty, so the materials that draw by list draw nothing
    // until both materials exist.
    if (m_defaultMaterial == nullptr || m_manipulatorMaterial == nullptr)
        return;
    // An entity enters one branch only. Locators and cameras go to their own material when there
    // is one; every mesh goes to the default material, and in addition to each owner of its face
    // groups.
    for (CqvEntity* e : entities) {
        if (m_locatorMaterial != nullptr && Is<CsgLocator>(e)) {
            m_locatorMaterial->AddUser(e);
        } else if (m_cameraMaterial != nullptr && Is<CsgCamera>(e)) {
            m_cameraMaterial->AddUser(e);
        } else if (Is<CsgManip>(e) || Is<CsgWorldSpace>(e)) {
            m_manipulatorMaterial->AddUser(e);
        } else if (auto* mesh = dynamic_cast<CsgMesh*>(e)) {
            m_defaultMaterial->AddUser(mesh);
            // The ids are refreshed before they are read, so that the assignment follows the
            // mesh's present face groups.
            mesh->UpdateMaterialIds();
            const CqvCollection<int>& groups = mesh->GetMaterialIds();
            for (int i = 0; i < groups.GetCount(); ++i) {
                CsgMaterial* owner = OwnerOfGroup(groups[i]);
                // Several groups can share one owner: if groups 2 and 5 belong to the same
                // material, the mesh is added for group 2 and skipped for group 5. A second entry
                // would have it drawn twice.
                if (owner != nullptr && owner != m_defaultMaterial && !owner->HasUser(mesh))
                    owner->AddUser(mesh);
            }
        }
    }
}

void CsgScene::DrawListedObjects(CsgDrawContext& c, CsgMaterial* material,
                                 const std::set<const CqvEntity*>& live) {
    // A copy: drawing must not change the material's own list.
    const CqvCollection<CqvEntity*> users = material->GetUsers();
    for (int i = 0; i < users.GetCount(); ++i) {
        CqvEntity* e = users[i];
        // An entry whose object left the database is never read through.
        if (live.count(e) == 0)
            continue;
        // The locator material also runs when only markers are shown, so locators have to be held
        // back here as well.
        if (material == m_locatorMaterial && !c.GetDrawLocators() && Is<CsgLocator>(e))
            continue;
        if (auto* mesh = dynamic_cast<CsgMesh*>(e)) {
            // A changed mesh flags the owners of all its groups, not just the material being
            // drawn, because each of them holds drawing data for part of it. This happens before
            // the visibility test, so a hidden mesh passes its change on too.
            if (mesh->TakeChangedFlag()) {
                const CqvCollection<int>& groups = mesh->GetMaterialIds();
                for (int k = 0; k < groups.GetCount(); ++k)
                    if (CsgMaterial* owner = OwnerOfGroup(groups[k]))
                        owner->SetNeedsRebuild(true);
                // With no groups the loop above reaches no owner, so the default material is
                // flagged instead.
                if (groups.GetCount() == 0 && m_defaultMaterial != nullptr)
                    m_defaultMaterial->SetNeedsRebuild(true);
            }
        }
        auto* object = dynamic_cast<CsgTransformed*>(e);
        if (object == nullptr || !object->IsVisible())
            continue;
        glPushMatrix();
        MultWorld(object);
        object->DrawLocal(c, material);
        // The background of an unlocked view is drawn while the camera's world matrix is still on
        // the stack, so it stands at the camera's place in the scene.
        if (object == c.GetCamera() && !c.IsViewLocked() && c.GetDrawBackgroundImage())
            c.GetCamera()->DrawBackgroundImage(c);
        glPopMatrix();
    }
}

void CsgScene::DrawMaterialPass(CsgDrawContext& c) {
    const std::vector<CqvEntity*> entities = Entities(m_database);
    const std::set<const CqvEntity*> live(entities.begin(), entities.end());
    // Saves the enable flags, so GL_NORMALIZE and switches changed by the materials are back in
    // place after the pass. Normalizing is needed because a world matrix with scaling would change
    // the length of the normals and so the lighting.
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_NORMALIZE);
    CsgMaterial* previous = nullptr;
    for (CqvEntity* e : entities) {
        auto* material = dynamic_cast<CsgMaterial*>(e);
        if (material == nullptr || !material->IsActive())
            continue;
        // When the application supplies a selection or manipulator material, the matching pass
        // does that drawing later, so the database's materials of that class are left out here.
        if (Is<CsgSelectionMaterial>(material) && GetSelectionMaterial() != nullptr)
            continue;
        if (Is<CsgManipulatorMaterial>(material) && GetManipulatorMaterial() != nullptr)
            continue;
        // With 3D objects shown, wireframe materials take part only in drawing mode 0. With them
        // hidden, the default, texturable colour and wireframe materials are all left out.
        if (c.GetDraw3dObjects()) {
            if (Is<CsgWireframeMaterial>(material) && c.GetDrawingMode() != 0)
                continue;
        } else if (Is<CsgDefaultMaterial>(material) || Is<CsgTexturableColorMaterial>(material) ||
                   Is<CsgWireframeMaterial>(material)) {
            continue;
        }
        if (Is<CsgLocatorMaterial>(material) && !c.GetDrawLocators() && !c.GetDrawMarkers())
            continue;
        // Begin and End enclose a run of neighbouring materials of exactly the same class, while
        // Apply is called for each. For two materials of class A followed by one of class B the
        // calls are Begin, Apply, Apply, End, Begin, Apply, and the final End comes after the
        // loop. End is therefore called on the last material of a run, not necessarily on the one
        // that began it.
        if (previous == nullptr) {
            material->Begin(c);
        } else if (typeid(*previous) != typeid(*material)) {
            previous->End(c);
            material->Begin(c);
        }
        material->Apply(c);
        previous = material;
        if (material->DrawsUsers()) {
            if (material->GetUsers().GetCount() == 0) {
                material->ClearUsers();
                continue;
            }
            DrawListedObjects(c, material, live);
        } else {
            // A material without a user list is offered the root objects only. No world matrix is
            // set up here, unlike around DrawLocal, so Draw is responsible for the placement.
            for (CqvEntity* other : entities) {
                auto* object = dynamic_cast<CsgTransformed*>(other);
                if (object == nullptr || object->GetParent() != nullptr)
                    continue;
                if (material == m_locatorMaterial && !(Is<CsgLocator>(object) && c.GetDrawLocators()))
                    continue;
                object->Draw(c, material);
            }
        }
    }
    // Closes the last run; previous is still null when no material took part.
    if (previous != nullptr)
        previous->End(c);
    glPopAttrib();
}

void CsgScene::DrawSelectionPass(CsgDrawContext& c) {
    CsgMaterial* material = GetSelectionMaterial();
    if (material == nullptr)
        return;
    material->Begin(c);
    material->Apply(c);
    // The flag tells the objects' drawing code that it works for the selection pass. It has to be
    // reset after the loop, or later drawing in this context would be taken for selection drawing.
    c.SetSelectionPass(true);
    for (CqvEntity* e : Entities(m_database)) {
        // Each kind of object follows its own display switch. Entities of any other kind,
        // manipulators among them, are not offered.
        const bool offered = (Is<CsgMesh>(e) && c.GetDraw3dObjects()) ||
                             (Is<CsgCamera>(e) && c.GetDrawCameras()) ||
                             (Is<CsgLocator>(e) && c.GetDrawLocators());
        auto* object = dynamic_cast<CsgTransformed*>(e);
        if (!offered || object == nullptr || !object->IsVisible())
            continue;
        glPushMatrix();
        MultWorld(object);
        object->DrawLocal(c, material);
        glPopMatrix();
    }
    c.SetSelectionPass(false);
    material->End(c);
}

void CsgScene::DrawNormalsPass(CsgDrawContext& c) {
    DrawVisibleMeshes(m_database, c, GetFaceNormalsMaterial(), [&](CsgMesh& mesh) { mesh.DrawFaceNormals(c); });
}

void CsgScene::DrawCentresPass(CsgDrawContext& c) {
    DrawVisibleMeshes(m_database, c, GetFaceNormalsMaterial(),
                      [&](CsgMesh& mesh) { mesh.DrawCentroidsAndMidpoints(c); });
}

void CsgScene::DrawFaceGroupOutline(CsgDrawContext& c) {
    DrawVisibleMeshes(m_database, c, GetFaceNormalsMaterial(), [&](CsgMesh& mesh) {
        CqvCollection<CqvFace*> faces;
        mesh.GetFacesOfGroup(m_highlightedFaceGroup, faces);
        for (int i = 0; i < faces.GetCount(); ++i) {
            CqvCollection<CqvEdge*> edges;
            faces[i]->GetEdges(edges);
            glBegin(GL_LINES);
            for (int k = 0; k < edges.GetCount(); ++k) {
                CqvVertex* a = nullptr;
                CqvVertex* b = nullptr;
                edges[k]->GetVertices(a, b);
                // GL_LINES pairs up consecutive vertices, so an incomplete edge is dropped whole;
                // a single vertex from it would shift the pairing of all that follow in this face.
                if (a == nullptr || b == nullptr)
                    continue;
                glVertex3d(a->x, a->y, a->z);
                glVertex3d(b->x, b->y, b->z);
            }
            glEnd();
        }
    });
}

void CsgScene::DrawManipulators(CsgDrawContext& c) {
    CsgMaterial* material = GetManipulatorMaterial();
    if (material == nullptr)
        return;
    material->Begin(c);
    material->Apply(c);
    const std::vector<CqvEntity*> entities = Entities(m_database);
    const std::set<const CqvEntity*> live(entities.begin(), entities.end());
    const CqvCollection<CqvEntity*> users = material->GetUsers();
    for (int i = 0; i < users.GetCount(); ++i) {
        // The user list dates from the last rebuild, so an entry is checked against the current
        // entities before the cast reads through it.
        if (live.count(users[i]) == 0)
            continue;
        // The rebuild also lists world spaces under the manipulator material; the cast keeps only
        // the manipulators.
        auto* manip = dynamic_cast<CsgManip*>(users[i]);
        if (manip != nullptr && manip->IsDisplayed() && manip->IsVisible())
            manip->Draw(c, material);
    }
    material->End(c);
}

void CsgScene::DrawVisibilityPass(CsgDrawContext& c) {
    // The saved groups include the clear colour, the enable switches and the current colour, which
    // this pass changes or may change.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT);
    // Lighting, blending and smooth shading would alter the colours that DrawFlat writes, so all
    // three are turned off. The depth test keeps the nearest face at each pixel, and pixels that
    // no mesh covers stay zero.
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_FLAT);
    glDepthFunc(GL_LESS);
    glClearDepth(1.0);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (CsgMesh* mesh : Meshes(m_database)) {
        if (!m_includeHiddenMeshes && !mesh->IsShown())
            continue;
        glPushMatrix();
        MultWorld(mesh);
        mesh->DrawFlat(c);
        glPopMatrix();
    }
    // Waits until GL has completed the drawing, so the image is finished when the pass returns.
    glFinish();
    glPopAttrib();
}

// Picking ----------------------------------------------------------------------

bool CsgScene::Pick(const CqvPoint& point, CsgDrawContext& context, CsgTransformed*& object,
                    CqvVect3<double>& hit, int pickMode, int* component, CsgTransformed* excluded1,
                    CsgTransformed* excluded2) {
    std::set<const CsgTransformed*> excluded;
    // Null means no exclusion and is kept out of the set; with both null the set is empty and
    // every object is a candidate.
    if (excluded1 != nullptr)
        excluded.insert(excluded1);
    if (excluded2 != nullptr)
        excluded.insert(excluded2);
    return PickExcluding(point, context, object, hit, pickMode, component, excluded);
}

// Collects the hit of every candidate in three parallel lists, then chooses the nearest. The
// outputs are written only in that second step, so a candidate that loses leaves no trace in them.
bool CsgScene::PickExcluding(const CqvPoint& point, CsgDrawContext& context, CsgTransformed*& object,
                             CqvVect3<double>& hit, int pickMode, int* component,
                             const std::set<const CsgTransformed*>& excluded) {
    std::vector<CsgTransformed*> objects;
    std::vector<int> components;
    std::vector<CqvVect3<double>> points;
    int mode = pickMode;
    const std::vector<CqvEntity*> entities = Entities(m_database);
    // Modes 9 to 11 look at visible locators alone, and find nothing while the context hides
    // locators.
    if (mode >= 9 && mode <= 11) {
        for (CqvEntity* e : entities) {
            auto* locator = dynamic_cast<CsgLocator*>(e);
            if (locator == nullptr || !locator->IsVisible() || !context.GetDrawLocators())
                continue;
            CqvVect3<double> at;
            int index = 0;
            if (locator->PickAt(point, context, at, mode, index)) {
                objects.push_back(locator);
                components.push_back(index);
                points.push_back(at);
            }
        }
    } else {
        for (CqvEntity* e : entities) {
            auto* candidate = dynamic_cast<CsgTransformed*>(e);
            if (candidate == nullptr || !candidate->IsVisible() || excluded.count(candidate) != 0)
                continue;
            const bool isMesh = Is<CsgMesh>(candidate);
            const bool isManip = Is<CsgManip>(candidate);
            bool keep = true;
            // The mode narrows the candidates by kind before any geometry is tested: 1 takes
            // manipulators, 4 to 7 meshes, 8 everything but manipulators, while 2 and 3 ask the
            // object itself. A mode not listed keeps every candidate.
            switch (mode) {
            case 1:
                keep = isManip;
                break;
            case 2:
                keep = candidate->TracksHover();
                break;
            case 3:
                keep = candidate->IsPickableGeometry();
                break;
            case 4:
            case 5:
            case 6:
            case 7:
                keep = isMesh;
                break;
            case 8:
                keep = !isManip;
                break;
            default:
                break;
            }
            if (!keep)
                continue;
            // Meshes must pass HitTest before PickAt is tried on them. The static_cast is valid
            // because isMesh comes from a dynamic_cast of the same object.
            if (isMesh &&
                (!context.GetDraw3dObjects() || !static_cast<CsgMesh*>(candidate)->HitTest(point, context)))
                continue;
            CqvVect3<double> at;
            int index = 0;
            if (candidate->PickAt(point, context, at, mode, index)) {
                objects.push_back(candidate);
                components.push_back(index);
                points.push_back(at);
            }
        }
    }
    if (!objects.empty() && context.GetCamera() != nullptr) {
        // The camera's own origin taken to world space is the eye point, so the hit points must be
        // in world coordinates for the distances to compare.
        const CqvVect3<double> eye = context.GetCamera()->LocalToWorld(CqvVect3<double>(0.0, 0.0, 0.0));
        double best = 3.4028234663852886e38;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const CqvVect3<double> d = points[i] - eye;
            const double distance = std::sqrt(d.Dot(d));
            // The strict comparison keeps the earlier hit on a tie. With distances 5, 3 and 3 the
            // second wins, and as the lists follow id order, that is the one with the lower id.
            if (distance < best) {
                best = distance;
                hit = points[i];
                if (component != nullptr)
                    *component = components[i];
                object = objects[i];
            }
        }
    }
    // A pick in mode 3 has a lasting effect: the object found becomes the active one, which Draw
    // then passes to DrawActive, and a pick that finds nothing clears it.
    if (mode == 3)
        m_activeObject = objects.empty() ? nullptr : object;
    return !objects.empty();
}

bool CsgScene::SelectInRect(const CqvRect& rect, CsgDrawContext& context,
                            CqvCollection<CsgTransformed*>& objects, int pickMode,
                            CqvCollection<int>& indices, CsgTransformed* excluded1,
                            CsgTransformed* excluded2) {
    // Reports whether this call found anything. The output collections are only appended to, so
    // their size does not tell when the caller passes them in filled.
    bool result = false;
    int mode = pickMode;
    for (CqvEntity* e : Entities(m_database)) {
        auto* candidate = dynamic_cast<CsgTransformed*>(e);
        if (candidate == nullptr || !candidate->IsVisible() || candidate == excluded1 ||
            candidate == excluded2)
            continue;
        const bool isMesh = Is<CsgMesh>(candidate);
        const bool isManip = Is<CsgManip>(candidate);
        // Filters by kind for modes 1 and 4 to 8 with the same meaning as in PickExcluding; in
        // other modes the object's own SelectInRect decides.
        if ((mode == 1 && !isManip) || (mode >= 4 && mode <= 7 && !isMesh) || (mode == 8 && isManip))
            continue;
        if ((isMesh && !context.GetDraw3dObjects()) ||
            (Is<CsgLocator>(candidate) && !context.GetDrawLocators()))
            continue;
        CqvCollection<int> found;
        if (!candidate->SelectInRect(rect, context, mode, found))
            continue;
        result = true;
        if (found.GetCount() == 0) {
            objects.Add(candidate);
            indices.Add(0);
        }
        // The object is repeated for each component to keep both collections aligned by index: a
        // mesh answering components 3 and 7 adds itself twice, with 3 and then 7.
        for (int i = 0; i < found.GetCount(); ++i) {
            objects.Add(candidate);
            indices.Add(found[i]);
        }
    }
    return result;
}
