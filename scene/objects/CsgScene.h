// The root of a document's scene graph. The scene entities live in the
// document database and are visited in id order; the scene keeps what
// belongs to the 3D display as a whole: the selection mode, the hovered and
// active objects, the display materials found for drawing, the highlighted
// face group and the rebuild request. It follows the notifications about
// added, removed and changed entities, selects with the right notifications
// and answers the face-group queries. The application's scene derives from
// it and supplies the view operations.
#pragma once

#include "database/elements/CqvMapIterator.h"
#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvPoint.h"
#include "foundation/geometry/CqvRect.h"
#include "foundation/geometry/CqvVect3.h"
#include "kernel/data/CqvSubscriber.h"
#include "scene/drawing/CsgMaterialMgr.h"

#include <cstdint>
#include <set>

class CqvDatabase;
class CqvEntity;
class CqvFace;
class CsgDrawContext;
class CsgMaterial;
class CsgMesh;
class CsgTransformed;

class CsgScene : public CqvSubscriber, public CsgMaterialMgr {
public:
    // Selection modes.
    static constexpr std::int32_t kVertexMode = 1;
    static constexpr std::int32_t kEdgeMode = 2;
    static constexpr std::int32_t kFaceMode = 3;
    static constexpr std::int32_t kObjectMode = 4;
    static constexpr std::int32_t kLocatorMode = 5;
    static constexpr std::int32_t kPivotMode = 6;

    // The database is not owned.
    explicit CsgScene(CqvDatabase* database);
    CsgScene(const CsgScene&) = delete;
    CsgScene& operator=(const CsgScene&) = delete;
    ~CsgScene() override;

    void Notify(CqvNotifier& notifier) override { OnNotify(notifier); }
    virtual void OnNotify(CqvNotifier& notifier);

    // View operations of the application's scene.
    virtual CsgDrawContext* GetActiveDrawContext() = 0;
    virtual void RedrawActiveView() = 0;
    virtual void RedrawAllViews() = 0;
    virtual void PropagateViewOptions() = 0;
    virtual void RefreshSpaceTool() {}
    virtual void ResetSpaceTool() {}
    virtual void EditTexturesExternally() {}
    virtual void ReloadTextures() {}
    virtual CsgMaterial* GetSelectionMaterial() { return nullptr; }
    virtual CsgMaterial* GetManipulatorMaterial() { return nullptr; }
    virtual CsgMaterial* GetFaceNormalsMaterial() { return nullptr; }

    // The names the scene kernel uses.
    void CopyViewOptionsToAllViews() { PropagateViewOptions(); }
    void ApplyCoordinateSystem() { RefreshSpaceTool(); }
    void ResetCoordinateSystemTool() { ResetSpaceTool(); }
    void EditTextureExternally() { EditTexturesExternally(); }

    void GetEntities(CqvMapIterator<CqvEntity*>& iterator);
    CqvDatabase* GetEntityMap() const { return m_database; }

    std::int32_t GetSelectionMode() const { return m_selectionMode; }
    // Clears the component selections that the new mode cannot keep, then
    // publishes the mode change, also when the mode stays.
    void SetSelectionMode(std::int32_t mode);
    bool GetIncludeHiddenMeshes() const { return m_includeHiddenMeshes; }
    void SetIncludeHiddenMeshes(bool include) { m_includeHiddenMeshes = include; }
    // Off: only the selected meshes hide faces in the shots' face-number renderings.
    bool GetAllMeshesOcclude() const { return m_allMeshesOcclude; }
    void SetAllMeshesOcclude(bool all) { m_allMeshesOcclude = all; }

    // Appends every entity whose selected flag is set, in id order.
    void GetSelectedEntities(CqvCollection<CqvEntity*>& out);
    // Flags and database selection together; with notify, the selection
    // change is published, then the scene's own notice. An empty collection
    // does nothing.
    void SelectEntities(const CqvCollection<CqvEntity*>& entities, bool notify);
    void DeselectEntities(const CqvCollection<CqvEntity*>& entities, bool notify);
    void SelectEntity(CqvEntity* entity, bool notify);
    void DeselectEntity(CqvEntity* entity, bool notify);
    // Every placed object deselected, the component selections of the
    // selected meshes cleared; nothing is published.
    void DeselectAll();
    // By the selection mode: every mesh (objects, locators), or every
    // component of the selected meshes. Nothing is published.
    void SelectAll();
    // Every mesh's geometry flagged as changed; every material to rebuild
    // its drawer.
    void InvalidateAll();

    // Face groups: each query answers the size of out afterwards.
    int GetFacesOfGroup(int group, CqvCollection<CqvFace*>& out);
    int GetFacesOfMaterial(const CsgMaterial* material, CqvCollection<CqvFace*>& out);
    int GetMeshFacesOfMaterial(CsgMesh* mesh, const CsgMaterial* material, CqvCollection<CqvFace*>& out);
    // The meshes with a face in a group of the material, in id order.
    CqvCollection<CsgMesh*> GetMeshesOfMaterial(const CsgMaterial* material);
    CqvCollection<CsgMesh*> GetMeshesUsingMaterial(const CsgMaterial* material) {
        return GetMeshesOfMaterial(material);
    }

    // The paint of one view (CsgSceneDraw.cpp), and its steps.
    void Draw(CsgDrawContext& context);
    void RebuildMaterialAssignments(CsgDrawContext& context);
    void SetupLight(CsgDrawContext& context);
    void ApplyViewState(CsgDrawContext& context);
    void DrawMaterialPass(CsgDrawContext& context);
    void DrawSelectionPass(CsgDrawContext& context);
    void DrawNormalsPass(CsgDrawContext& context);
    void DrawCentresPass(CsgDrawContext& context);
    void DrawFaceGroupOutline(CsgDrawContext& context);
    void DrawManipulators(CsgDrawContext& context);
    void DrawVisibilityPass(CsgDrawContext& context);

    // Picking: the hit nearest the view's camera, the lower id on ties.
    // The point is in viewport coordinates; outputs stay as they were
    // without a hit.
    bool Pick(const CqvPoint& point, CsgDrawContext& context, CsgTransformed*& object, CqvVect3<double>& hit,
              int pickMode, int* component, CsgTransformed* excluded1 = nullptr,
              CsgTransformed* excluded2 = nullptr);
    bool PickExcluding(const CqvPoint& point, CsgDrawContext& context, CsgTransformed*& object,
                       CqvVect3<double>& hit, int pickMode, int* component,
                       const std::set<const CsgTransformed*>& excluded);
    // Appends (object, component) for each component inside the rectangle,
    // (object, 0) for an object that names none.
    bool SelectInRect(const CqvRect& rect, CsgDrawContext& context, CqvCollection<CsgTransformed*>& objects,
                      int pickMode, CqvCollection<int>& indices, CsgTransformed* excluded1 = nullptr,
                      CsgTransformed* excluded2 = nullptr);

    // Fields of the drawing. The material pointers are found again by each
    // material rebuild; removals and new documents clear them.
    CsgTransformed* GetHoveredObject() const { return m_hoveredObject; }
    void SetHoveredObject(CsgTransformed* object) { m_hoveredObject = object; }
    CsgTransformed* GetActiveObject() const { return m_activeObject; }
    void SetActiveObject(CsgTransformed* object) { m_activeObject = object; }
    CsgMaterial* GetDefaultMaterial() const { return m_defaultMaterial; }
    void SetDefaultMaterial(CsgMaterial* material) { m_defaultMaterial = material; }
    CsgMaterial* GetLocatorMaterial() const { return m_locatorMaterial; }
    void SetLocatorMaterial(CsgMaterial* material) { m_locatorMaterial = material; }
    CsgMaterial* GetCameraMaterial() const { return m_cameraMaterial; }
    void SetCameraMaterial(CsgMaterial* material) { m_cameraMaterial = material; }
    // The first manipulator material of the database, which the drawing
    // assigns the manipulators to; GetManipulatorMaterial is the one that the
    // application supplies for their pass.
    CsgMaterial* GetFirstManipulatorMaterial() const { return m_manipulatorMaterial; }
    void SetFirstManipulatorMaterial(CsgMaterial* material) { m_manipulatorMaterial = material; }
    std::int32_t GetEntityCountAtRebuild() const { return m_entityCountAtRebuild; }
    void SetEntityCountAtRebuild(std::int32_t count) { m_entityCountAtRebuild = count; }
    bool IsRebuildRequested() const { return m_rebuildRequested; }
    void SetRebuildRequested(bool requested) { m_rebuildRequested = requested; }
    // The face group drawn with a thick outline; -1 none.
    std::int32_t GetHighlightedFaceGroup() const { return m_highlightedFaceGroup; }
    void SetHighlightedFaceGroup(std::int32_t group) { m_highlightedFaceGroup = group; }

private:
    // Meshes of the database in id order.
    template <class F> void ForEachMesh(F f);
    // The material that owns a face group: the default one for none.
    CsgMaterial* OwnerOfGroup(int group);
    void DrawListedObjects(CsgDrawContext& context, CsgMaterial* material, const std::set<const CqvEntity*>& live);
    // The pointers into the database that a removal may leave dangling.
    void ForgetEntityPointers();
    void ChangeSelection(const CqvCollection<CqvEntity*>& entities, bool select, bool notify);

    CsgTransformed* m_hoveredObject = nullptr;
    CsgTransformed* m_activeObject = nullptr;
    CqvDatabase* m_database;
    std::int32_t m_selectionMode = kObjectMode;
    CsgMaterial* m_defaultMaterial = nullptr;
    CsgMaterial* m_locatorMaterial = nullptr;
    CsgMaterial* m_cameraMaterial = nullptr;
    CsgMaterial* m_manipulatorMaterial = nullptr;
    std::int32_t m_entityCountAtRebuild = 0;
    bool m_rebuildRequested = false;
    bool m_includeHiddenMeshes = true;
    bool m_allMeshesOcclude = true;
    std::int32_t m_highlightedFaceGroup = -1;
};
