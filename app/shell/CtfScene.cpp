/*
 * Ties the 3D scene to the views, the preferences and the database. Notices arrive in OnNotify,
 * which releases objects before they go, finishes a loaded document and applies changed
 * preferences, mostly ending in a repaint. Repaints go through RedrawAllViews or RedrawActiveView,
 * which hold back while paints are deferred. The scene's own materials and manipulators are
 * registered once as database entities and taken out again in the destructor. The remaining
 * methods answer questions about the entities or compute boxes around them by walking the
 * database.
 */
#include "app/shell/CtfScene.h"

#include "app/views/Ctf3DView.h"
#include "platform/win/CpfWnd.h"
#include "app/kernels/CtfkKernel.h"
#include "app/views/tfDocumentViews.h"
#include "database/document/CqvDatabase.h"
#include "database/elements/CqvEntity.h"
#include "database/elements/ElementIds.h"
#include "kernel/notices/Cqv2DPrefsChangeNotifier.h"
#include "kernel/notices/Cqv3DPrefsChangeNotifier.h"
#include "kernel/notices/CqvDatabaseBeforeEmptyNotifier.h"
#include "kernel/notices/CqvDatabaseLoadedNotifier.h"
#include "kernel/notices/CqvElementRenamedNotifier.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "kernel/notices/CqvSgPrefsChangeNotifier.h"
#include "mesh/CqvVertex.h"
#include "scene/graph/CsgBeforeRemoveEntityNotifier.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgRuler.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/graph/CsgVerticesChangedNotifier.h"
#include "scene/graph/CsgWorldSpace.h"
#include "scene/graph/PackedColor.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/manipulators/CtfCameronutManip.h"
#include "tools/manipulators/CtfCameronutMaterial.h"
#include "tools/manipulators/CtfManipRotate.h"
#include "tools/manipulators/CtfManipScale.h"
#include "tools/manipulators/CtfManipTransformGeneral.h"
#include "tools/manipulators/CtfManipTranslate.h"
#include "tools/manipulators/CtfSnapManip.h"
#include "tools/manipulators/CtfTRSlockManip.h"
#include "tools/manipulators/CtfToolController.h"
#include "tools/core/CtfToolHost_Itf.h"
#include "tools/core/tfToolHost.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Data ids the coordinate system's values answer to.
constexpr std::int32_t kWorldSpaceIds[] = {15000558, 15000557, 15000560, 15000559, 15000555};
// Also the last entry of kWorldSpaceIds; a change of the distance units announces this id alone.
constexpr std::int32_t kDistanceUnitsId = 15000555;
constexpr std::uint32_t kAllAspects = 31;
// The tools that work on the coordinate system; they are found by class name.
constexpr const char* kSpaceToolClasses[] = {"CtfSnapWSTool", "CtfReferenceDistanceTool"};

std::uint32_t Packed(const CqvColor& c) {
    return PackColor(c.red, c.green, c.blue);
}

// The order is blue, green, red, the reverse of the arguments that Packed hands on.
void Bytes(const CqvColor& c, unsigned char bgr[3]) {
    bgr[0] = c.blue;
    bgr[1] = c.green;
    bgr[2] = c.red;
}

// Grows box by the box (centre, size), or starts it there.
void Grow(CsgBoundingBox& box, bool& filled, const CsgTransformed::Vect& centre,
          const CsgTransformed::Vect& size) {
    // Works on the extents of each axis. A box with centre 0 and size 2 spans -1 to 1; adding
    // centre 3 and size 2, which spans 2 to 4, gives -1 to 4, hence centre 1.5 and size 5.
    const double c[3] = {centre.x, centre.y, centre.z};
    // A transformed size can come out negative, for instance under a mirroring; without the
    // absolute value low and high would swap.
    const double s[3] = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
    double lo[3], hi[3];
    for (int i = 0; i < 3; ++i) {
        lo[i] = c[i] - s[i] / 2;
        hi[i] = c[i] + s[i] / 2;
        if (filled) {
            // Values 0 to 2 of the box are its centre and 3 to 5 its size.
            lo[i] = std::min(lo[i], box.GetValue(i) - box.GetValue(i + 3) / 2);
            hi[i] = std::max(hi[i], box.GetValue(i) + box.GetValue(i + 3) / 2);
        }
    }
    // Written only after the loop, because the loop still reads the old box for each axis.
    box.Set((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2, hi[0] - lo[0], hi[1] - lo[1],
            hi[2] - lo[2]);
    filled = true;
}

// A point: the first one makes a box of size 1 around itself.
void GrowByPoint(CsgBoundingBox& box, bool& filled, const CsgTransformed::Vect& point) {
    // The starting cube remains part of the box: a first point at 5 gives 4.5 to 5.5, and a second
    // at 7 extends that to 4.5 to 7, so centre 5.75 and size 2.5. A single point thus still has an
    // extent.
    if (!filled)
        Grow(box, filled, point, CsgTransformed::Vect(1.0, 1.0, 1.0));
    else
        Grow(box, filled, point, CsgTransformed::Vect(0.0, 0.0, 0.0));
}

bool IsTexturedMaterial(CqvEntity* entity) {
    auto* material = dynamic_cast<CsgTexturableColorMaterial*>(entity);
    return material != nullptr && material->GetTexturableColor().IsTextured();
}

} // namespace

// Each subscription here has its matching test in OnNotify; a new notice needs both.
CtfScene::CtfScene(CqvDatabase* database) : CsgScene(database) {
    Subscribe(CqvDatabaseBeforeEmptyNotifier::kClassId, CqvDatabaseBeforeEmptyNotifier::kSubId);
    Subscribe(CqvDatabaseLoadedNotifier::kClassId, CqvDatabaseLoadedNotifier::kSubId);
    Subscribe(CsgNotifier::kClassId, CsgBeforeRemoveEntityNotifier::kSubId);
    Subscribe(CqvSgPrefsChangeNotifier::kClassId, CqvSgPrefsChangeNotifier::kSubId);
    Subscribe(Cqv2DPrefsChangeNotifier::kClassId, Cqv2DPrefsChangeNotifier::kSubId);
    Subscribe(Cqv3DPrefsChangeNotifier::kClassId, Cqv3DPrefsChangeNotifier::kSubId);
    // Subscribed by class alone, and OnNotify likewise tests only the class for it.
    Subscribe(CqvElementRenamedNotifier::kClassId);
    Subscribe(CsgNotifier::kClassId, CsgVerticesChangedNotifier::kSubId);
}

// The database holds pointers to members of this scene, so they are taken out before the members
// are destroyed. In CtfDoc the kernel is declared before the scene, which keeps the database alive
// until this has run.
CtfScene::~CtfScene() {
    CqvDatabase* database = GetEntityMap();
    if (database == nullptr)
        return;
    std::vector<CqvEntity*> own = {&m_faceNormalsMaterial, &m_guidingLinesMaterial, &m_toolMaterial,
                                   &m_cameraMaterial,      &m_locatorMaterial,      &m_manipulatorMaterial,
                                   &m_wireframeMaterial,   &m_selectionMaterial,    &m_defaultMaterial,
                                   &GetSnapManip(),        &GetScaleManip(),        &GetRotateManip(),
                                   &GetTranslateManip()};
    if (CtfManip* pin = m_manipulators.GetTRSLockManip())
        own.push_back(pin);
    if (CtfCameronutManip* gizmo = GetCameraGizmo())
        own.push_back(gizmo);
    // The lookup by id must return the very same object. An entry that was not registered, or
    // whose id belongs to another entity, is left alone.
    for (CqvEntity* entity : own)
        if (database->GetEntity(entity->GetId()) == entity)
            database->RemoveEntity(entity->GetId(), false);
}

CtfTRSlockManip* CtfScene::GetTRSLockManip() {
    return dynamic_cast<CtfTRSlockManip*>(m_manipulators.GetTRSLockManip());
}

void CtfScene::SetGizmoColor(std::int32_t rgb) {
    GetGizmoMaterial().SetColor(rgb);
}

// --- Views -----------------------------------------------------------------

Ctf3DView* CtfScene::ActiveView() const {
    // The callback's view wins; without a callback, or when it returns null, the first view of the
    // list stands in. The result is null when there are no views.
    if (m_active)
        if (Ctf3DView* view = m_active())
            return view;
    return m_views.empty() ? nullptr : m_views.front();
}

// The view that the tools regard as active comes first, and the frame's own choice is only used
// when that one has no context. Callers must expect null, since a scene can exist without views.
CsgDrawContext* CtfScene::GetActiveDrawContext() {
    if (Ctf3DView_Itf* view = GetActive3DView())
        if (CsgDrawContext* context = view->GetDrawContext())
            return context;
    Ctf3DView* view = ActiveView();
    return view ? view->GetDrawContext() : nullptr;
}

// The active context is put first when there is one, and PropagateViewOptions relies on that
// order. The same view can be reached through the host and through m_views, so each context is
// entered only once.
std::vector<CsgDrawContext*> CtfScene::AllDrawContexts() {
    std::vector<CsgDrawContext*> contexts;
    auto add = [&contexts](CsgDrawContext* context) {
        if (context != nullptr && std::find(contexts.begin(), contexts.end(), context) == contexts.end())
            contexts.push_back(context);
    };
    add(GetActiveDrawContext());
    if (CtfToolHost_Itf* host = CtfGetToolHost())
        for (Ctf3DView_Itf* view : host->Get3DViews())
            if (view != nullptr)
                add(view->GetDrawContext());
    for (Ctf3DView* view : m_views)
        if (view != nullptr)
            add(view->GetDrawContext());
    return contexts;
}

void CtfScene::RedrawActiveView() {
    // While paints are deferred, a view with a window is only marked for painting. When the view
    // found here has no window, the code goes on to the direct repaint below.
    if (Ctf3DView* view = ActiveView(); m_deferredPaints > 0 && view && view->GetWnd()) {
        view->Invalidate();
        return;
    }
    if (Ctf3DView_Itf* view = GetActive3DView()) {
        view->Redraw();
        return;
    }
    if (Ctf3DView* view = ActiveView(); view && view->GetWnd())
        view->RedrawNow(nullptr);
}

namespace {

// Accepts null, so callers can pass the result of ActiveView or an entry of m_views unchecked.
bool Shown(Ctf3DView* view) {
    return view != nullptr && view->GetWnd() != nullptr && view->GetWnd()->IsVisible();
}

} // namespace

// The other frame views are only invalidated and paint when their turn comes, while the active
// view is painted before the call returns. That keeps the view being worked in immediate without
// waiting for the rest.
void CtfScene::RedrawAllViews() {
    if (m_deferredPaints > 0) {
        InvalidateAllViews();
        return;
    }
    Ctf3DView* active = ActiveView();
    for (Ctf3DView* view : m_views)
        if (view != active && Shown(view))
            view->Invalidate();
    // Views of the tools' host outside the frame offer only a repaint.
    if (CtfToolHost_Itf* host = CtfGetToolHost())
        for (Ctf3DView_Itf* view : host->Get3DViews())
            if (view != nullptr && !IsFrameView(view))
                view->Redraw();
    if (Shown(active))
        active->RedrawNow(nullptr);
}

void CtfScene::InvalidateAllViews() {
    // Views outside the frame are repainted at once even here, so a deferral does not hold them
    // back.
    if (CtfToolHost_Itf* host = CtfGetToolHost())
        for (Ctf3DView_Itf* view : host->Get3DViews())
            if (view != nullptr && !IsFrameView(view))
                view->Redraw();
    for (Ctf3DView* view : m_views)
        if (Shown(view))
            view->Invalidate();
}

// Tells the host's views that are also in m_views from the others, so a frame view is not painted
// a second time through the host.
bool CtfScene::IsFrameView(Ctf3DView_Itf* view) const {
    // The cast yields the address of the interface part, which can differ from the address of the
    // view object itself, so two addresses of the same kind are compared.
    for (Ctf3DView* own : m_views)
        if (own != nullptr && static_cast<Ctf3DView_Itf*>(own) == view)
            return true;
    return false;
}

void CtfScene::PropagateViewOptions() {
    std::vector<CsgDrawContext*> contexts = AllDrawContexts();
    if (contexts.empty())
        return;
    // The first context is the source and the loop starts at 1, so it is not copied onto itself.
    // Options missing from this list, such as the pick size, stay as each view has them.
    const CsgDrawContext& from = *contexts.front();
    for (std::size_t i = 1; i < contexts.size(); ++i) {
        CsgDrawContext& to = *contexts[i];
        to.SetDrawingMode(from.GetDrawingMode(), true);
        to.SetUseAlpha(from.GetUseAlpha());
        to.SetAlphaLevel(from.GetAlphaLevel());
        to.SetAntialiasing(from.GetAntialiasing());
        to.SetDraw3dObjects(from.GetDraw3dObjects());
        to.SetBackFaceCulling(from.GetBackFaceCulling());
        to.SetDrawNormals(from.GetDrawNormals());
        to.SetDrawCentres(from.GetDrawCentres());
        to.SetDrawSmartEdges(from.GetDrawSmartEdges());
        to.SetDrawLocators(from.GetDrawLocators());
        to.SetDrawLocatorLabels(from.GetDrawLocatorLabels());
        to.SetDrawBackgroundImage(from.GetDrawBackgroundImage());
        to.SetDrawCameras(from.GetDrawCameras());
        to.SetDrawGuidingLines(from.GetDrawGuidingLines());
    }
    InvalidateAllViews();
}

// The host's controller takes precedence and m_tools fills in when the host has none.
// RefreshSpaceTool and ResetSpaceTool repeat the same choice and must stay in step with it.
bool CtfScene::IsActiveSpaceTool() {
    CtfToolHost_Itf* host = CtfGetToolHost();
    CtfToolController* tools = host ? host->GetToolController() : nullptr;
    if (tools == nullptr)
        tools = m_tools;
    CqvTool* active = tools ? tools->GetActiveTool() : nullptr;
    if (active == nullptr)
        return false;
    // Compares the exact class name, so a derived tool that reports a name of its own does not
    // count.
    for (const char* name : kSpaceToolClasses)
        if (std::strcmp(active->GetClassName(), name) == 0)
            return true;
    return false;
}

void CtfScene::RefreshSpaceTool() {
    CsgKernel* kernel = GetSceneKernel();
    // The coordinate system is validated before the tool is activated again, so the tool starts
    // from the validated state.
    if (kernel != nullptr)
        kernel->ValidateWorldSpace();
    if (IsActiveSpaceTool()) {
        CtfToolHost_Itf* host = CtfGetToolHost();
        // No null checks are needed on the tool: IsActiveSpaceTool has just found an active one
        // through the same controller.
        CtfToolController* tools = host && host->GetToolController() ? host->GetToolController() : m_tools;
        tools->GetActiveTool()->Activate();
    }
}

void CtfScene::ResetSpaceTool() {
    CsgKernel* kernel = GetSceneKernel();
    // Without a coordinate system nothing happens at all, neither a tool reset nor a notice.
    if (kernel == nullptr || kernel->GetWorldSpace() == nullptr)
        return;
    if (IsActiveSpaceTool()) {
        CtfToolHost_Itf* host = CtfGetToolHost();
        CtfToolController* tools = host && host->GetToolController() ? host->GetToolController() : m_tools;
        tools->GetActiveTool()->Reset();
    }
    RedrawAllViews();
    // Each value of the coordinate system is announced separately, after the tool has been reset,
    // so listeners read the new state.
    for (std::int32_t id : kWorldSpaceIds)
        kernel->NotifyDataChanged(id, kAllAspects);
}

void CtfScene::EditTexturesExternally() {
    if (CtfToolHost_Itf* host = CtfGetToolHost())
        host->OpenImagesInEditor();
}

void CtfScene::ReloadTextures() {
    if (CtfToolHost_Itf* host = CtfGetToolHost())
        host->ReloadModifiedImages();
}

// --- Registration and preferences ------------------------------------------

void CtfScene::RegisterSceneObjects(CsgKernel& kernel, CtfToolController* tools) {
    // Only the first call has an effect; a later call with another controller leaves m_tools as it
    // was.
    if (m_registered)
        return;
    m_registered = true;
    m_tools = tools;
    // The flags are set before the object enters the kernel, so it is not taken for project
    // content from the start. CanLoadLeadingTexture later skips these objects because of the
    // cleared content flag.
    auto add = [&kernel](CqvEntity* object) {
        if (object == nullptr)
            return;
        // Kept when the document is emptied, never written to a project.
        object->SetFlag(CqvEntity::kRemovedWhenEmptied, false);
        object->SetFlag(CqvEntity::kDocumentContent, false);
        kernel.AddObject(object, false, false);
    };
    add(m_manipulators.GetTRSLockManip());
    add(GetCameraGizmo());
    add(&GetTranslateManip());
    add(&GetRotateManip());
    add(&GetScaleManip());
    add(&GetSnapManip());
    // The controller may be null; the scene's own manipulators are registered all the same.
    if (tools != nullptr)
        tools->RegisterSceneManipulators(m_manipulators);
    for (CqvEntity* material : std::initializer_list<CqvEntity*>{
             &m_selectionMaterial, &m_wireframeMaterial, &m_locatorMaterial, &m_cameraMaterial,
             &m_guidingLinesMaterial, &m_toolMaterial, &m_defaultMaterial, &m_manipulatorMaterial})
        add(material);
}

// Applies the whole set at once, while ApplyPreferenceItem handles single changes. The two repeat
// most assignments, so a new display preference has to be added to both.
void CtfScene::ApplyDisplayPreferences() {
    const CqvPreferences& prefs = CqvPreferencesKernel::GetInstance().GetPreferences();
    unsigned char bgr[3];
    m_cameraMaterial.SetColor(Packed(prefs.GetCameraColor()));
    m_locatorMaterial.SetColor(Packed(prefs.GetLocatorColor()));
    m_locatorMaterial.SetMarkerColor(Packed(prefs.GetMarkerColor()));
    m_guidingLinesMaterial.SetColor(Packed(prefs.GetGuidingLinesColor()));
    m_toolMaterial.SetColor(Packed(prefs.GetToolColor()));
    m_manipulatorMaterial.SetXAxisColor(Packed(prefs.GetXAxisColor()));
    m_manipulatorMaterial.SetYAxisColor(Packed(prefs.GetYAxisColor()));
    m_manipulatorMaterial.SetZAxisColor(Packed(prefs.GetZAxisColor()));
    m_manipulatorMaterial.SetMultiAxisColor(Packed(prefs.GetMultiAxisColor()));
    m_manipulatorMaterial.SetHighlightColor(Packed(prefs.GetActiveHandleColor()));
    CsgCamera::SetUpAxis(prefs.GetUpAxis());
    Bytes(prefs.GetWireframeColor(), bgr);
    CsgDrawContext::SetWireframeColor(bgr);
    m_manipulatorMaterial.SetThinLines(prefs.GetManipLineWidth() == 0);
    CsgDrawContext::SetLineWidth(static_cast<float>(prefs.GetLineSize()));
    CsgDrawContext::SetPointSize(static_cast<float>(prefs.GetPointSize()));
    // Goes through the single-item path so that the clamping of the texture size is written in one
    // place only.
    ApplyPreferenceItem(27, prefs);
    // The preference is a percentage: 50 gives 0.5, and 150 is capped at 1.0.
    CsgDrawContext::SetTextureProxyScale(std::min(prefs.GetTextureProxySize() * 0.01, 1.0));
    CtfManipTransformGeneral::SetManipulatorSize(prefs.GetManipSize() == 0);
    CsgDrawContext::SetDistanceUnits(prefs.GetDistanceUnits());
    CsgDrawContext::SetAngleUnits(prefs.GetAngleUnits());
    CsgDrawContext::SetMeasurementDecimals(prefs.GetMeasurementNbDecimals());
    // These two belong to a context rather than to all of them, so they reach only the active view
    // and are skipped when there is none.
    if (CsgDrawContext* active = GetActiveDrawContext()) {
        active->SetPickSize(prefs.GetSnappingTolerance());
        active->SetAntialiasing(prefs.GetAntiAliasing());
    }
    ReloadSharedColours();
}

// These three colours are static in CsgDrawContext, so setting them once covers every view. The 2D
// and 3D preference notices reload only this group.
void CtfScene::ReloadSharedColours() {
    const CqvPreferences& prefs = CqvPreferencesKernel::GetInstance().GetPreferences();
    unsigned char bgr[3];
    Bytes(prefs.GetRulerColor(), bgr);
    CsgDrawContext::SetRulerColor(bgr);
    Bytes(prefs.GetSelectedColor(), bgr);
    CsgDrawContext::SetSelectionColor(bgr);
    Bytes(prefs.GetDefaultColor(), bgr);
    CsgDrawContext::SetDefaultColor(bgr);
}

// The set hands the items over in ascending order and without repeats; no case relies on another
// having run before.
void CtfScene::ApplyChangedPreferences(const std::set<std::int32_t>& items) {
    const CqvPreferences& prefs = CqvPreferencesKernel::GetInstance().GetPreferences();
    for (std::int32_t item : items)
        ApplyPreferenceItem(item, prefs);
}

void CtfScene::ApplyPreferenceItem(std::int32_t item, const CqvPreferences& prefs) {
    unsigned char bgr[3];
    // The item numbers are those carried by the preference notice; a number without a case is
    // ignored.
    switch (item) {
    case 0:
        m_manipulatorMaterial.SetHighlightColor(Packed(prefs.GetActiveHandleColor()));
        break;
    case 1:
        m_cameraMaterial.SetColor(Packed(prefs.GetCameraColor()));
        break;
    case 2:
        m_locatorMaterial.SetColor(Packed(prefs.GetLocatorColor()));
        break;
    case 3:
        m_locatorMaterial.SetMarkerColor(Packed(prefs.GetMarkerColor()));
        break;
    case 4:
        m_guidingLinesMaterial.SetColor(Packed(prefs.GetGuidingLinesColor()));
        break;
    case 5:
        m_toolMaterial.SetColor(Packed(prefs.GetToolColor()));
        break;
    case 6:
        m_manipulatorMaterial.SetXAxisColor(Packed(prefs.GetXAxisColor()));
        break;
    case 7:
        m_manipulatorMaterial.SetYAxisColor(Packed(prefs.GetYAxisColor()));
        break;
    case 8:
        m_manipulatorMaterial.SetZAxisColor(Packed(prefs.GetZAxisColor()));
        break;
    case 9:
        Bytes(prefs.GetWireframeColor(), bgr);
        CsgDrawContext::SetWireframeColor(bgr);
        break;
    case 10:
        m_manipulatorMaterial.SetMultiAxisColor(Packed(prefs.GetMultiAxisColor()));
        break;
    case 12:
        Bytes(prefs.GetRulerColor(), bgr);
        CsgDrawContext::SetRulerColor(bgr);
        break;
    case 18:
        CsgCamera::SetUpAxis(prefs.GetUpAxis());
        break;
    case 20:
        // Touches the active view only; the other contexts keep their pick size.
        if (CsgDrawContext* active = GetActiveDrawContext())
            active->SetPickSize(prefs.GetSnappingTolerance());
        break;
    case 25:
        CtfManipTransformGeneral::SetManipulatorSize(prefs.GetManipSize() == 0);
        break;
    case 26:
        m_manipulatorMaterial.SetThinLines(prefs.GetManipLineWidth() == 0);
        break;
    case 27: {
        // 0 gives 256 pixels, 1 gives 512, 2 gives 1024; the shift stays in range.
        const int exponent = std::clamp(prefs.GetBkgTextureSize(), 0, 15) + 8;
        // A preference of 20 is clamped to 15 and gives 1 << 23, that is 8388608; -3 is clamped to
        // 0 and gives 256.
        CsgDrawContext::SetMaxBackgroundTextureSize(1 << exponent);
        break;
    }
    case 28:
        CsgDrawContext::SetTextureProxyScale(std::min(prefs.GetTextureProxySize() * 0.01, 1.0));
        // The new scale is set first, so that the uploads requested here work with it.
        // ApplyDisplayPreferences sets the scale without asking for new uploads.
        ReloadFileTextures();
        break;
    case 29:
        if (CsgDrawContext* active = GetActiveDrawContext())
            active->SetAntialiasing(prefs.GetAntiAliasing());
        break;
    case 30:
        CsgDrawContext::SetLineWidth(static_cast<float>(prefs.GetLineSize()));
        CsgDrawContext::SetPointSize(static_cast<float>(prefs.GetPointSize()));
        break;
    case 34:
        // The units change before the notice goes out, so whoever reacts to it by formatting a
        // distance uses the new ones.
        CsgDrawContext::SetDistanceUnits(prefs.GetDistanceUnits());
        if (CtfkKernel* kernel = GetKernel())
            static_cast<CqvDataServer&>(*kernel).NotifyDataChanged(kDistanceUnitsId, kAllAspects);
        break;
    case 35:
        CsgDrawContext::SetAngleUnits(prefs.GetAngleUnits());
        break;
    case 36:
        CsgDrawContext::SetMeasurementDecimals(prefs.GetMeasurementNbDecimals());
        break;
    default:
        // The other items are not the scene's.
        break;
    }
}

void CtfScene::ReloadFileTextures() {
    CqvDatabase* database = GetEntityMap();
    if (database == nullptr)
        return;
    // Only marks the textures; nothing is uploaded inside this loop.
    for (auto it = database->GetEntityIterator(); !it.IsDone(); it.Next())
        if (auto* texture = dynamic_cast<CsgFileTexture*>(it.GetCurrent()))
            texture->SetNeedsUpload(true);
}

// --- Notices ---------------------------------------------------------------

void CtfScene::OnNotify(CqvNotifier& notifier) {
    // The base class handles the notice first, so the branches below work on a scene that has
    // already reacted.
    CsgScene::OnNotify(notifier);
    const std::int32_t classId = notifier.GetClassId();
    const std::int32_t subId = notifier.GetSubId();
    CqvDatabase* database = GetEntityMap();
    if (classId == CqvDatabaseBeforeEmptyNotifier::kClassId &&
        subId == CqvDatabaseBeforeEmptyNotifier::kSubId) {
        // The pin manipulator is kept when the document is emptied, so it would go on pointing at
        // a deleted target.
        if (CtfTRSlockManip* pin = GetTRSLockManip())
            pin->SetTarget(nullptr);
        // A coordinate system among the entities goes with them; the views
        // must not draw its guides from a freed object afterwards.
        if (CsgKernel* kernel = GetSceneKernel())
            if (CsgWorldSpace* space = kernel->GetWorldSpace();
                space != nullptr && database != nullptr && database->GetEntity(space->GetId()) == space)
                kernel->SetWorldSpace(nullptr);
        // Comes last in this branch, once the pin and the kernel no longer refer to anything that
        // is about to go.
        ReleaseBeforeEmpty();
    } else if (classId == CqvDatabaseLoadedNotifier::kClassId && subId == CqvDatabaseLoadedNotifier::kSubId) {
        ProcessLoadedDocument();
        if (CsgDrawContext* context = GetActiveDrawContext())
            context->RequestRedraw();
    } else if (classId == CsgNotifier::kClassId && subId == CsgBeforeRemoveEntityNotifier::kSubId) {
        auto* removal = dynamic_cast<CsgBeforeRemoveEntityNotifier*>(&notifier);
        if (removal == nullptr)
            return;
        // A set makes the later membership test cheap and drops repeated ids.
        const std::set<std::int32_t> ids(removal->GetIds().begin(), removal->GetIds().end());
        // The notice arrives ahead of the removal, so the entities can still be found by id and
        // release what they hold in the drawing context.
        ReleaseRemovedObjects(ids);
        // The kernel must not keep a coordinate system that is going.
        if (CsgKernel* kernel = GetSceneKernel())
            if (CsgWorldSpace* space = kernel->GetWorldSpace(); space && ids.count(space->GetId()) != 0)
                kernel->SetWorldSpace(nullptr);
    } else if (classId == CqvSgPrefsChangeNotifier::kClassId && subId == CqvSgPrefsChangeNotifier::kSubId) {
        // The preferences are applied before the repaint below, so the views show the new values.
        if (auto* prefs = dynamic_cast<CqvSgPrefsChangeNotifier*>(&notifier))
            ApplyChangedPreferences(prefs->GetAspects());
        // Without a drawing context there is nothing to repaint, but the preferences above have
        // been taken over all the same.
        if (CsgDrawContext* context = GetActiveDrawContext()) {
            context->RequestRedraw();
            RedrawAllViews();
        }
    } else if (classId == Cqv2DPrefsChangeNotifier::kClassId &&
               (subId == Cqv2DPrefsChangeNotifier::kSubId || subId == Cqv3DPrefsChangeNotifier::kSubId)) {
        ReloadSharedColours();
        if (GetActiveDrawContext() != nullptr)
            RedrawAllViews();
    } else if (classId == CqvElementRenamedNotifier::kClassId) {
        auto* renamed = dynamic_cast<CqvElementRenamedNotifier*>(&notifier);
        if (renamed == nullptr || database == nullptr)
            return;
        const std::int32_t id = renamed->GetElementId();
        // Renaming repaints only for a shot that the database can still find; the names of other
        // elements cause no repaint here.
        if (GetElementKind(id) == kShotKind && database->GetShot(id) != nullptr && GetActiveDrawContext())
            RedrawAllViews();
    } else if (classId == CsgNotifier::kClassId && subId == CsgVerticesChangedNotifier::kSubId) {
        if (database == nullptr)
            return;
        // The notice is not asked which vertices moved, so the pivot of each ruler is updated.
        for (auto it = database->GetEntityIterator(); !it.IsDone(); it.Next())
            if (auto* ruler = dynamic_cast<CsgRuler*>(it.GetCurrent()))
                ruler->UpdatePivot();
    }
}

// Frees what cameras and materials hold in the drawing context while that context and the entities
// both exist. Without a context it returns early and leaves all entities to the emptying itself.
void CtfScene::ReleaseBeforeEmpty() {
    CsgDrawContext* context = GetActiveDrawContext();
    CqvDatabase* database = GetEntityMap();
    if (context == nullptr || database == nullptr)
        return;
    // Ids are gathered first and removed in a second loop, because removing entities during the
    // walk would disturb the iterator.
    std::vector<std::int32_t> materials;
    for (auto it = database->GetEntityIterator(); !it.IsDone(); it.Next()) {
        CqvEntity* entity = it.GetCurrent();
        if (auto* camera = dynamic_cast<CsgCamera*>(entity))
            camera->ReleaseBackgroundTexture(*context);
        if (dynamic_cast<CsgTexturableColorMaterial*>(entity) != nullptr)
            materials.push_back(entity->GetId());
    }
    for (std::int32_t id : materials) {
        // Looked up again by id, since removing one material may have taken another with it; a
        // stored pointer would then be stale.
        CqvEntity* entity = database->GetEntity(id);
        if (entity == nullptr)
            continue;
        // Leaves the database before it is deleted, so the database does not hold a pointer to
        // freed memory.
        database->RemoveEntity(id, true);
        delete entity;
    }
}

// Unlike ReleaseBeforeEmpty it deletes nothing: it only lets textures and cameras release their
// part of the drawing context, and the removal follows elsewhere.
void CtfScene::ReleaseRemovedObjects(const std::set<std::int32_t>& ids) {
    CsgDrawContext* context = GetActiveDrawContext();
    CqvDatabase* database = GetEntityMap();
    if (context == nullptr || database == nullptr)
        return;
    for (std::int32_t id : ids) {
        // An unknown id gives null, which both casts turn into null again, so it is passed over.
        CqvEntity* entity = database->GetEntity(id);
        if (auto* texture = dynamic_cast<CsgFileTexture*>(entity))
            texture->ReleaseFromContext(*context);
        else if (auto* camera = dynamic_cast<CsgCamera*>(entity))
            camera->ReleaseBackgroundTexture(*context);
    }
}

// --- Questions -------------------------------------------------------------

namespace {

// Stops at the first match. The test is called with a non-null entity, and with selectedOnly just
// for selected ones; a missing database counts as no match.
template <class Test> bool AnyEntity(CqvDatabase* database, bool selectedOnly, Test test) {
    if (database == nullptr)
        return false;
    for (auto it = database->GetEntityIterator(); !it.IsDone(); it.Next()) {
        CqvEntity* entity = it.GetCurrent();
        if (entity != nullptr && (!selectedOnly || entity->IsSelected()) && test(entity))
            return true;
    }
    return false;
}

} // namespace

// Rulers are ruled out, so a scene holding nothing but rulers has no meshes. HasSelectedMeshes
// makes no such exception.
bool CtfScene::HasMeshes() {
    return AnyEntity(GetEntityMap(), false, [](CqvEntity* e) {
        return dynamic_cast<CsgMesh*>(e) != nullptr && dynamic_cast<CsgRuler*>(e) == nullptr;
    });
}

bool CtfScene::HasSelectedMeshes() {
    return AnyEntity(GetEntityMap(), true, [](CqvEntity* e) { return dynamic_cast<CsgMesh*>(e) != nullptr; });
}

bool CtfScene::HasLocators() {
    return AnyEntity(GetEntityMap(), false,
                     [](CqvEntity* e) { return dynamic_cast<CsgLocator*>(e) != nullptr; });
}

bool CtfScene::HasSelectedLocators() {
    return AnyEntity(GetEntityMap(), true,
                     [](CqvEntity* e) { return dynamic_cast<CsgLocator*>(e) != nullptr; });
}

bool CtfScene::HasSelectedRulers() {
    return AnyEntity(GetEntityMap(), true,
                     [](CqvEntity* e) { return dynamic_cast<CsgRuler*>(e) != nullptr; });
}

bool CtfScene::HasCameras() {
    return AnyEntity(GetEntityMap(), false,
                     [](CqvEntity* e) { return dynamic_cast<CsgCamera*>(e) != nullptr; });
}

bool CtfScene::HasSelectedCameras() {
    return AnyEntity(GetEntityMap(), true,
                     [](CqvEntity* e) { return dynamic_cast<CsgCamera*>(e) != nullptr; });
}

bool CtfScene::HasSelectedTexturedMaterial() {
    return AnyEntity(GetEntityMap(), true, [](CqvEntity* e) { return IsTexturedMaterial(e); });
}

bool CtfScene::HasSelectedUntexturedMaterial() {
    // The type is tested first, so a selected mesh or camera does not count as an untextured
    // material. With a mixed selection this and HasSelectedTexturedMaterial can both be true.
    return AnyEntity(GetEntityMap(), true, [](CqvEntity* e) {
        return dynamic_cast<CsgTexturableColorMaterial*>(e) != nullptr && !IsTexturedMaterial(e);
    });
}

// The result follows the order of the database, not the order in which things were selected;
// CanLoadSelectedTexture therefore judges the first one in database order.
std::vector<CqvEntity*> CtfScene::SelectedEntities() {
    std::vector<CqvEntity*> out;
    CqvDatabase* database = GetEntityMap();
    if (database == nullptr)
        return out;
    for (auto it = database->GetEntityIterator(); !it.IsDone(); it.Next())
        if (it.GetCurrent() != nullptr && it.GetCurrent()->IsSelected())
            out.push_back(it.GetCurrent());
    return out;
}

// The first textured material decides, whatever follows it. If the first is untextured, the second
// textured but without an image and the third complete, the answer is false, because the search
// ends at the second. Entries must not be null; both callers leave nulls out.
bool CtfScene::CanLoadTextureOf(const std::vector<CqvEntity*>& entities, bool savedOnly) {
    for (CqvEntity* entity : entities) {
        if (savedOnly && !entity->TestFlag(CqvEntity::kDocumentContent))
            continue;
        if (!IsTexturedMaterial(entity))
            continue;
        // The plain cast is enough here, since IsTexturedMaterial has already confirmed the type.
        auto* material = static_cast<CsgTexturableColorMaterial*>(entity);
        auto* texture = dynamic_cast<CsgFileTexture*>(material->GetTexturableColor().GetTexture());
        return texture != nullptr && texture->GetImage() != nullptr;
    }
    return false;
}

// Looks at document content only, so the scene's own registered materials cannot be the leading
// one.
bool CtfScene::CanLoadLeadingTexture() {
    std::vector<CqvEntity*> all;
    if (CqvDatabase* database = GetEntityMap())
        for (auto it = database->GetEntityIterator(); !it.IsDone(); it.Next())
            if (it.GetCurrent() != nullptr)
                all.push_back(it.GetCurrent());
    return CanLoadTextureOf(all, true);
}

bool CtfScene::CanLoadSelectedTexture() {
    return CanLoadTextureOf(SelectedEntities(), false);
}

// --- Boxes -----------------------------------------------------------------

void CtfScene::AddToBox(CsgBoundingBox& box, bool& filled, CsgTransformed* object, bool selectedVertices) {
    // A null object is skipped, which lets callers pass the result of a failed cast directly.
    // Types other than mesh, locator and camera add nothing.
    if (object == nullptr)
        return;
    if (auto* mesh = dynamic_cast<CsgMesh*>(object)) {
        if (selectedVertices) {
            CqvCollection<CqvVertex*> vertices;
            mesh->GetSelectedVertices(vertices);
            // As soon as one vertex is selected, only the selected vertices count; a mesh without
            // any contributes its whole box.
            if (vertices.GetCount() > 0) {
                for (int i = 0; i < vertices.GetCount(); ++i) {
                    const CqvVertex* v = vertices[i];
                    GrowByPoint(box, filled, mesh->LocalToWorld(CsgTransformed::Vect(v->x, v->y, v->z)));
                }
                return;
            }
        }
        CsgBoundingBox own;
        mesh->GetBoundingBox(own, true);
        // The centre is transformed as a point and the size as a vector, so the position of the
        // mesh does not leak into its size.
        const CsgTransformed::Vect centre = mesh->LocalToWorld(own.GetCenter());
        const CsgTransformed::Vect size = mesh->LocalToWorldVector(own.GetSize());
        // An empty mesh that comes first starts the box as a unit cube at its centre, so the
        // result has an extent.
        if (!filled && own.IsEmpty())
            GrowByPoint(box, filled, centre);
        else
            Grow(box, filled, centre, size);
    } else if (auto* locator = dynamic_cast<CsgLocator*>(object)) {
        GrowByPoint(box, filled, locator->GetTransformParams().GetTranslation());
    } else if (auto* camera = dynamic_cast<CsgCamera*>(object)) {
        // The camera's local origin in world space is its position; its shape does not enter the
        // box.
        GrowByPoint(box, filled, camera->LocalToWorld(CsgTransformed::Vect(0.0, 0.0, 0.0)));
    }
}

// The order matters, because the first point brings its unit cube along: locators at 0 and then 10
// give -0.5 to 10, the other way round 0 to 10.5. Returns false and leaves the box untouched when
// nothing selected has an extent, for instance when only materials are selected.
bool CtfScene::GetSelectionBox(CsgBoundingBox& box) {
    bool filled = false;
    CqvDatabase* database = GetEntityMap();
    if (database == nullptr)
        return false;
    // In the order of selection.
    for (auto it = database->GetSelection(kEntityKind); !it.IsDone(); it.Next())
        if (CqvEntity* entity = database->GetEntity(*it.GetCurrent()); entity && entity->IsSelected())
            AddToBox(box, filled, dynamic_cast<CsgTransformed*>(entity), true);
    return filled;
}

// Passes false for the vertices, so meshes count in full whatever is selected in them.
bool CtfScene::GetSceneBox(CsgBoundingBox& box) {
    bool filled = false;
    if (CqvDatabase* database = GetEntityMap())
        for (auto it = database->GetEntityIterator(); !it.IsDone(); it.Next())
            AddToBox(box, filled, dynamic_cast<CsgTransformed*>(it.GetCurrent()), false);
    return filled;
}

// Takes the given objects whether selected or not, but inside a mesh selected vertices still
// narrow the box.
bool CtfScene::GetObjectsBox(CsgBoundingBox& box, const std::vector<CsgTransformed*>& objects) {
    bool filled = false;
    for (CsgTransformed* object : objects)
        AddToBox(box, filled, object, true);
    return filled;
}

// The result speaks of the scene alone. For an empty scene with a camera it is false although the
// box has been set to a unit cube around the camera.
bool CtfScene::GetSceneBoxWithCamera(CsgBoundingBox& box, CsgCamera* camera) {
    const bool result = GetSceneBox(box);
    if (camera != nullptr) {
        // A copy, so that GrowByPoint can set it without changing the value returned.
        bool filled = result;
        GrowByPoint(box, filled, camera->LocalToWorld(CsgTransformed::Vect(0.0, 0.0, 0.0)));
    }
    return result;
}
