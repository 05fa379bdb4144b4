/*
 * Turns clicks on a photograph into markers. A press is classified as a new locator, a marker for
 * the selected locator, or the selection of a locator under the mouse; the first two wait for the
 * release, optionally refined in a magnifier, while selection happens at once. Press, drag and
 * release share the click state, the target locator and the shot pressed in, so a release counts
 * only after an accepted press in the same shot. With automatching on, a new locator is also
 * searched for in the other calibrated shots on view. The calibration variant reuses this handling
 * with its own texts and locator creation.
 */
#include "tools/markers/CtfMarkerTool.h"

#include "database/shots/CqvCamera.h"
#include "database/document/CqvDatabase.h"
#include "database/shots/CqvShot.h"
#include "foundation/core/CqvCollection.h"
#include "foundation/text/CqvMessageServer.h"
#include "image/core/CqvCacheManager.h"
#include "image/model/CqvColor.h"
#include "image/model/CqvImage.h"
#include "image/model/CqvImageT.h"
#include "image/model/CqvRGBA.h"
#include "kernel/preferences/CtfkToolProperties.h"
#include "platform/win/CpfClassRegistry.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgScene.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "shots/CqvLocatorKernel.h"
#include "toolkit/views/CqvMagnifierTool.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/core/CtfToolHost_Itf.h"
#include "tools/core/tfToolHost.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <set>
#include <vector>

namespace {

// Both registrations run during static initialisation, so each tool class is in the registry under
// its name without any explicit setup call.
const bool g_markerRegistered =
    CpfClassRegistry<CqvTool>::GetInstance().Register<CtfMarkerTool>("CtfMarkerTool");
const bool g_calibRegistered =
    CpfClassRegistry<CqvTool>::GetInstance().Register<CtfCalibMarkerTool>("CtfCalibMarkerTool");

constexpr int kLocatorPickMode = 9;
constexpr std::int32_t kBackspaceKey = 1;

// Gives null for a pane that is no 3D view and also for a view without a draw context, so callers
// need only one null test before they use the context.
Ctf3DView_Itf* ViewOf(const CqvToolEvent& event) {
    auto* view = dynamic_cast<Ctf3DView_Itf*>(event.GetPane());
    return view != nullptr && view->GetDrawContext() != nullptr ? view : nullptr;
}

// Null while there is no scene; FindShot relies on this test to answer null as well.
CqvDatabase* Database() {
    CsgScene* scene = GetScene();
    return scene != nullptr ? scene->GetEntityMap() : nullptr;
}

// The shot the view looks through, -1 when its camera is not locked on one.
std::int32_t ViewShotId(Ctf3DView_Itf* view) {
    // A null view is accepted, so the result of ViewOf can be passed on unchecked. A shot id other
    // than -1 therefore also proves that the view exists.
    if (view == nullptr || view->GetDrawContext()->GetCamera() == nullptr)
        return -1;
    const CsgShotCamEditor editor(view->GetDrawContext()->GetCamera());
    return editor.IsLocked() ? editor.GetShotId() : -1;
}

CqvShot* FindShot(std::int32_t shotId) {
    CqvDatabase* db = Database();
    return db != nullptr && shotId != -1 ? db->GetShot(shotId) : nullptr;
}

// Takes null, so the result of FindShot can go straight in.
bool IsCalibratedShot(CqvShot* shot) {
    return shot != nullptr && shot->GetCamera().IsCalibrated();
}

// Pins images in the program's cache for the transfer (the cache may not
// purge them meanwhile) and hands them back on every way out. An image the
// cache does not hold is used as it is.
class CacheHold {
public:
    CacheHold() = default;
    // Copying is barred because two holders of the same ids would unlock each image twice for one
    // lock.
    CacheHold(const CacheHold&) = delete;
    CacheHold& operator=(const CacheHold&) = delete;
    ~CacheHold() {
        for (int id : m_ids)
            CqvCacheManager::GetLibraryCache().UnlockById(id);
    }
    void Take(CqvImage* image) {
        CqvCacheManager& cache = CqvCacheManager::GetLibraryCache();
        // AddObject of a held object only answers its id.
        if (cache.LockObject(image))
            m_ids.push_back(cache.AddObject(image));
    }

private:
    // One id for each successful lock, so the destructor releases exactly as many locks as were
    // taken.
    std::vector<int> m_ids;
};

// The transfer reads 8-bit grey and RGB pixels only: an RGBA photograph
// gets an RGB copy, null when there is no memory for it.
std::unique_ptr<CqvImage> RgbCopy(const CqvImage& image) {
    // Two allocations can fail separately: the image object, which gives null here, and its pixel
    // buffer, which leaves an object without data. Both are reported as null.
    auto copy = std::unique_ptr<CqvImageT<CqvColor>>(new (std::nothrow) CqvImageT<CqvColor>(image));
    if (copy == nullptr || copy->GetData() == nullptr)
        return nullptr;
    return copy;
}

} // namespace

CtfMarkerTool::CtfMarkerTool() {
    (void)g_markerRegistered;
    (void)g_calibRegistered;
    // Selects the property record that Automatching reads.
    SetPropertiesIndex(kPropertiesIndex);
}

CtfMarkerTool::~CtfMarkerTool() = default;

CtfCalibMarkerTool::CtfCalibMarkerTool() {
    // The base constructor has already set its index by now, so the one set here is the one that
    // stays.
    SetPropertiesIndex(kPropertiesIndex);
}

// ClassifyClick sets at most one of the three flags, so the order of the tests decides nothing
// after a classification. With no flag set the click has no effect.
CtfMarkerTool::ClickState CtfMarkerTool::GetClickState() const {
    if (m_newLocator)
        return ClickState::kNewLocator;
    if (m_addMarker)
        return ClickState::kAddMarker;
    if (m_selectLocator)
        return ClickState::kSelectLocator;
    return ClickState::kNone;
}

bool CtfMarkerTool::AcceptsEvent(const CqvToolEvent& event) {
    // Keys (Tab, Backspace, the snapping keys) stay with the tool, ahead of
    // the default tool.
    if (event.GetKeyCode() != 0)
        return CtfTool::AcceptsEvent(event);
    // A mouse event is taken only as Ctrl+Left: Ctrl+Shift+Left and Ctrl+Alt+Left are refused, and
    // so is a plain left click.
    const std::uint32_t flags = event.GetFlags();
    return (flags & CqvToolEvent::kLeft) != 0 && (flags & CqvToolEvent::kCtrl) != 0 &&
           (flags & (CqvToolEvent::kShift | CqvToolEvent::kAlt)) == 0;
}

// Reads the record afresh at each call, so a changed option counts from the next click. Without a
// record the last known value stands.
bool CtfMarkerTool::Automatching() {
    if (CtfkToolProperties* record = GetToolProperties(GetPropertiesIndex()))
        m_automatching = record->GetAutomatching();
    return m_automatching;
}

// The lock test comes first because the click state means nothing in a view that shows no shot.
std::int32_t CtfMarkerTool::InstructionId() {
    if (!m_viewLocked)
        return 8001007;
    switch (GetClickState()) {
    case ClickState::kNewLocator:
        return Automatching() ? 8001005 : 8001002;
    case ClickState::kAddMarker:
        return 8001004;
    case ClickState::kSelectLocator:
        return 8001006;
    case ClickState::kNone:
        break;
    }
    return 8001000;
}

// The new-locator test comes before the base call, so its text appears even in a view not locked
// on a shot. For the other states the base's 8001007 for such a view is replaced by the general
// 8001000.
std::int32_t CtfCalibMarkerTool::InstructionId() {
    if (GetClickState() == ClickState::kNewLocator)
        return 8001003;
    const std::int32_t id = CtfMarkerTool::InstructionId();
    return id == 8001007 ? 8001000 : id;
}

void CtfMarkerTool::ShowAssistantTexts() {
    m_instructionId = InstructionId();
    const CqvMessageServer& messages = CqvMessageServer::GetInstance();
    SetAssistantTexts(messages.GetMessage(m_instructionId), messages.GetMessage(kKeysText));
}

// The target is cleared first, so each early return leaves it null. On success it is both stored
// and returned; a selected entity that is not a locator gives null. The call can change the
// selection, even from GetCursor while the mouse merely moves.
CsgLocator* CtfMarkerTool::UpdateSelectedLocator() {
    m_targetLocator = nullptr;
    CsgScene* scene = GetScene();
    if (scene == nullptr)
        return nullptr;
    CqvCollection<CqvEntity*> selected;
    scene->GetSelectedEntities(selected);
    if (selected.GetCount() == 0)
        return nullptr;
    if (selected.GetCount() > 1) {
        // The tool never works with more than one selected entity.
        scene->DeselectEntities(selected, true);
        scene->SelectEntity(selected[0], true);
    }
    m_targetLocator = dynamic_cast<CsgLocator*>(selected[0]);
    return m_targetLocator;
}

void CtfMarkerTool::ClassifyClick(const CqvToolEvent& event) {
    m_newLocator = m_addMarker = m_selectLocator = false;
    m_targetLocator = nullptr;
    // Ctrl forces a new locator whatever is selected or under the mouse, and leaves the selection
    // as it is.
    if ((event.GetFlags() & CqvToolEvent::kCtrl) != 0) {
        m_newLocator = true;
        return;
    }
    CsgLocator* hovered = nullptr;
    Ctf3DView_Itf* view = ViewOf(event);
    if (CsgScene* scene = GetScene(); view != nullptr && scene != nullptr) {
        CsgDrawContext& context = *view->GetDrawContext();
        CsgTransformed* object = nullptr;
        CqvVect3<double> hit;
        if (scene->Pick(context.ToViewportPoint(event.GetPosition()), context, object, hit, kLocatorPickMode,
                        nullptr))
            hovered = dynamic_cast<CsgLocator*>(object);
    }
    if (CsgLocator* selected = UpdateSelectedLocator()) {
        // A selected locator without a marker in this shot gets one wherever the click lands, even
        // on top of another locator.
        if (selected->GetMarkerInShot(ViewShotId(view)) == nullptr) {
            m_addMarker = true;
            return;
        }
        // The selected locator already has its marker here, so a click beside any locator does
        // nothing: all three flags stay false.
        if (hovered == nullptr)
            return;
    } else if (hovered == nullptr) {
        m_newLocator = true;
        return;
    }
    // Reached only with a locator under the mouse. It replaces the selected one that
    // UpdateSelectedLocator stored as the target.
    m_selectLocator = true;
    m_targetLocator = hovered;
}

// Besides choosing the cursor, this refreshes the lock flag, the click state and the assistant
// texts, so the instructions follow the mouse before any button is pressed.
std::int32_t CtfMarkerTool::GetCursor(const CqvToolEvent& event) {
    // Returning before ClassifyClick keeps the state chosen at the press until the release; a new
    // classification while dragging could change what gets placed.
    if (m_magnifierEnabled && m_magnifierOpen)
        return m_magnifier.GetCursor(event);
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr)
        return -1;
    const std::int32_t shotId = ViewShotId(view);
    m_viewLocked = shotId != -1 && FindShot(shotId) != nullptr;
    std::int32_t cursor = -1;
    if (m_viewLocked) {
        ClassifyClick(event);
        if (m_newLocator)
            cursor = kNewCursor;
        else if (m_addMarker)
            cursor = kAddCursor;
        else if (m_selectLocator && m_targetLocator != nullptr &&
                 m_targetLocator->GetMarkerInShot(shotId) != nullptr)
            cursor = -1;
        else
            cursor = kNoneCursor;
    }
    ShowAssistantTexts();
    return cursor;
}

// The flag ensures the widget is destroyed once per opening, so the method can also be called when
// nothing is open, as OpenMagnifier and Deactivate do.
void CtfMarkerTool::CloseMagnifier() {
    if (CqvMagnifierTool* pan = m_magnifier.GetPanTool())
        pan->Deactivate();
    if (m_magnifierOpen)
        m_magnifier.DestroyWidget();
    m_magnifierOpen = false;
}

bool CtfMarkerTool::OnPhotograph(Ctf3DView_Itf& view, std::int32_t shotId, const CqvPoint& point) {
    CqvShot* shot = FindShot(shotId);
    if (shot == nullptr || shot->GetImageWidth() <= 0 || shot->GetImageHeight() <= 0)
        return false;
    // The far edges count as inside: on an image 4000 pixels wide, x = 4000 is accepted and x =
    // 4000.5 is not.
    const CqvPoint2d image = view.GetDrawContext()->WindowToImage(point);
    return std::isfinite(image.x) && std::isfinite(image.y) && image.x >= 0.0 && image.y >= 0.0 &&
           image.x <= shot->GetImageWidth() && image.y <= shot->GetImageHeight();
}

void CtfMarkerTool::OnButtonDown(const CqvToolEvent& event) {
    // Read once per press, so drag and release follow the same mode even if the preference changes
    // in between.
    m_magnifierEnabled = GetIntPreference("TF-MagnifierEnable", 0) != 0;
    m_cancelled = false;
    // Stays false on each early return below, which makes OnButtonUp ignore the release of a
    // refused press.
    m_pressed = false;
    Ctf3DView_Itf* view = ViewOf(event);
    const std::int32_t shotId = ViewShotId(view);
    m_viewLocked = shotId != -1 && FindShot(shotId) != nullptr;
    if (!m_viewLocked) {
        ShowAssistantTexts();
        return;
    }
    ClassifyClick(event);
    // The view can be dereferenced here: a locked view implies a shot id other than -1, which
    // ViewShotId never gives for a null view.
    if ((m_newLocator || m_addMarker) && !OnPhotograph(*view, shotId, event.GetPosition())) {
        // The grey margin around the photograph is no place for a marker.
        ShowAssistantTexts();
        return;
    }
    if (m_newLocator || m_addMarker) {
        // Without the magnifier the marker goes where the button is released.
        m_pressShot = shotId;
        // Set before the magnifier opens, so the release is still handled, and then cancelled, if
        // opening fails.
        m_pressed = true;
        if (m_magnifierEnabled)
            OpenMagnifier(event, *view, shotId);
        return;
    }
    // Any other state selects the target, as one undoable step.
    if (m_targetLocator != nullptr && m_targetLocator->GetMarkerInShot(shotId) != nullptr)
        if (CsgKernel* kernel = GetSceneKernel())
            kernel->NewTransformedSelection(m_targetLocator);
}

void CtfMarkerTool::OpenMagnifier(const CqvToolEvent& event, Ctf3DView_Itf& view, std::int32_t shotId) {
    CloseMagnifier();
    // A zoom below 1 would shrink the image; the size stays usable.
    const double zoom = std::max(1, GetIntPreference("TF-MagnifierZoom", 4));
    // The size is held between 32 and 1024: a preference of 10 gives 32, one of 5000 gives 1024.
    const int size = std::clamp(GetIntPreference("TF-MagnifierSize", 200), 32, 1024);
    CqvPoint screen = event.GetPosition();
    if (CqvPane* pane = event.GetPane())
        pane->ClientToScreen(screen);
    // The square is centred on the press in screen coordinates. An odd size loses a pixel: 201
    // gives a half of 100 and a width of 200.
    const int half = static_cast<int>(size * 0.5);
    const CqvRect rect(screen.x - half, screen.y - half, screen.x + half, screen.y + half);
    const CqvPoint2d centre = view.GetDrawContext()->WindowToImage(event.GetPosition());
    CqvShot* shot = FindShot(shotId);
    // On failure the open flag stays false, and OnButtonUp takes that as a cancelled click.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) ||
        !m_magnifier.CreateMagnifier(nullptr, rect, zoom, centre, shot != nullptr ? shot->GetImage(-1) : nullptr,
                                     false, "Magnifier"))
        return;
    m_magnifierOpen = true;
    // Guiding lines are shown only when adding to an existing locator. For a new one they are
    // explicitly emptied, since the same magnifier object is reused from click to click.
    if (m_addMarker)
        m_magnifier.SetGuidingLines(view.GetGuidingLines(), view.GetDrawContext());
    else
        m_magnifier.SetGuidingLines({}, nullptr);
    // The magnifier's own drag tool takes the press and what follows.
    m_magnifier.OnButtonDown(event);
}

void CtfMarkerTool::OnMouseDrag(const CqvToolEvent& event) {
    if (!m_magnifierEnabled || !m_magnifierOpen || ViewOf(event) == nullptr)
        return;
    // Tested at each move, so pressing or releasing Shift during the drag switches the cross at
    // once.
    if ((event.GetFlags() & CqvToolEvent::kShift) != 0)
        m_magnifier.UseAlternateCross(true);
    else
        m_magnifier.UseDefaultCross(true);
    m_magnifier.OnMouseDrag(event);
}

void CtfMarkerTool::OnButtonUp(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr || !m_pressed) {
        m_pressed = false;
        return;
    }
    m_pressed = false;
    const std::int32_t shotId = ViewShotId(view);
    m_viewLocked = shotId != -1 && FindShot(shotId) != nullptr;
    CqvPoint2d image = view->GetDrawContext()->WindowToImage(event.GetPosition());
    // Without the magnifier the release point itself is used, so dragging off the photograph
    // before letting go abandons the click.
    if (!m_magnifierEnabled && !OnPhotograph(*view, shotId, event.GetPosition()))
        m_cancelled = true;
    if (m_magnifierEnabled) {
        if (m_magnifierOpen)
            m_magnifier.OnButtonUp(event);
        // A magnifier that never opened places nothing.
        if (!m_magnifierOpen)
            m_cancelled = true;
        // The point must be read before CloseMagnifier destroys the widget. It replaces the
        // release position, which is why a release outside the photograph does not cancel in this
        // mode.
        image = m_magnifier.GetPoint();
        CloseMagnifier();
    }
    if (CqvShot* shot = FindShot(shotId); shot != nullptr && shot->GetImageWidth() > 0 && shot->GetImageHeight() > 0) {
        // The refined position never leaves the image.
        image.x = std::clamp(image.x, 0.0, static_cast<double>(shot->GetImageWidth()));
        // For an image 3000 pixels high, a y of 3004.2 becomes 3000 and one of -1.5 becomes 0.
        image.y = std::clamp(image.y, 0.0, static_cast<double>(shot->GetImageHeight()));
    }
    // The shot is compared with the one pressed in: a release over another view, or after the view
    // moved to another shot, places nothing.
    if (m_viewLocked && shotId == m_pressShot && !m_cancelled) {
        // A camera without an image window maps nowhere: nothing to place.
        CqvLocatorKernel* kernel = GetLocatorKernel();
        if (kernel != nullptr && std::isfinite(image.x) && std::isfinite(image.y)) {
            const CqvVect2<double> position(image.x, image.y);
            if (m_addMarker && m_targetLocator != nullptr)
                kernel->AddMarker(position, shotId, m_targetLocator->GetId());
            else if (m_newLocator && Automatching())
                CreateMatchedLocator(position, shotId);
            else if (m_newLocator)
                CreateNewLocator(position, shotId);
            RedrawAllViews();
        }
    }
    ShowAssistantTexts();
    // Stays set until the next press clears it.
    m_cancelled = true;
}

// A second click soon at the same spot (after an undo, say) is a click of
// its own; no release follows a double click, so it is complete here.
void CtfMarkerTool::OnDoubleClick(const CqvToolEvent& event) {
    OnButtonDown(event);
    OnButtonUp(event);
}

void CtfMarkerTool::OnKeyDown(const CqvToolEvent& event) {
    CtfTool::OnKeyDown(event);
    if (event.IsLogicalKey(kBackspaceKey)) {
        CsgScene* scene = GetScene();
        CqvLocatorKernel* kernel = GetLocatorKernel();
        // The shot comes from the active view, not from the pane of the event.
        const std::int32_t shotId = ViewShotId(GetActive3DView());
        if (scene != nullptr && kernel != nullptr && shotId != -1) {
            CqvCollection<CqvEntity*> selected;
            scene->GetSelectedEntities(selected);
            CqvCollection<CsgLocator*> locators;
            // Reads the selection directly instead of through UpdateSelectedLocator, which would
            // cut it down to one entity. All selected locators are thus handled in one kernel
            // call, and other entities are skipped.
            for (int i = 0; i < selected.GetCount(); ++i)
                if (auto* locator = dynamic_cast<CsgLocator*>(selected[i]))
                    locators.Add(locator);
            if (locators.GetCount() > 0) {
                kernel->DeleteMarkers(locators, shotId);
                RedrawAllViews();
            }
        }
    }
    ShowAssistantTexts();
}

void CtfMarkerTool::Activate() {
    m_newLocator = true;
    m_addMarker = false;
    m_selectLocator = false;
    m_cancelled = false;
    m_pressed = false;
    // Deselecting makes the first click start a new locator; otherwise it could add a marker to
    // one selected before the tool was chosen. A selected entity that is not a locator stays
    // selected.
    if (CsgLocator* selected = UpdateSelectedLocator(); selected != nullptr && GetScene() != nullptr)
        GetScene()->DeselectEntity(selected, true);
    // UpdateSelectedLocator has just stored the locator that was deselected, so the target is
    // cleared again.
    m_targetLocator = nullptr;
    CtfTool::Activate();
}

void CtfMarkerTool::Deactivate() {
    m_cancelled = true;
    m_pressed = false;
    // The tool may be left in the middle of a drag, with the magnifier still on screen.
    CloseMagnifier();
    CtfTool::Deactivate();
}

void CtfMarkerTool::CreateNewLocator(const CqvVect2<double>& position, std::int32_t shotId) {
    if (CqvLocatorKernel* kernel = GetLocatorKernel())
        kernel->AddLocatorWithMarker(position, shotId, false);
}

void CtfCalibMarkerTool::CreateNewLocator(const CqvVect2<double>& position, std::int32_t shotId) {
    if (CqvLocatorKernel* kernel = GetLocatorKernel())
        kernel->AddLocatorWithMarker(position, shotId, true);
    ShowAssistantTexts();
}

void CtfMarkerTool::CreateMatchedLocator(const CqvVect2<double>& position, std::int32_t shotId) {
    CqvLocatorKernel* kernel = GetLocatorKernel();
    CqvShot* clicked = FindShot(shotId);
    // Matching starts from the clicked shot, so without its calibration no locator is created, not
    // even an unmatched one.
    if (kernel == nullptr || !IsCalibratedShot(clicked))
        return;
    // A set, so a shot shown in two views is matched once.
    std::set<std::int32_t> shots;
    if (CtfToolHost_Itf* host = CtfGetToolHost())
        for (Ctf3DView_Itf* view : host->Get3DViews()) {
            const std::int32_t id = view != nullptr && view->GetDrawContext() != nullptr ? ViewShotId(view) : -1;
            if (id != -1 && IsCalibratedShot(FindShot(id)))
                shots.insert(id);
        }
    CacheHold hold;
    // The records keep plain pointers to pixels owned by the cache or by these copies. Both owners
    // are declared outside the loop so that they outlive the transfer.
    std::vector<std::unique_ptr<CqvImage>> copies;
    CqvMarkerTransfer::ShotMap records;
    for (std::int32_t id : shots) {
        CqvShot* shot = FindShot(id);
        // The shot needs no null test: only ids whose shot was found and calibrated entered the
        // set.
        CqvImage* image = shot->GetImage(-1);
        if (image == nullptr)
            continue;
        hold.Take(image);
        CqvTransferShot record;
        record.image = image;
        if (image->GetType() == CqvRGBA::kTypeCode) {
            copies.push_back(RgbCopy(*image));
            if (copies.back() == nullptr)
                continue;
            record.image = copies.back().get();
        }
        // A shot whose camera cannot be expressed this way is left out, and the others go on.
        if (shot->GetCamera().GetDisto1Camera(record.camera, -1))
            records[id & 0xFFFFFF] = record;
    }
    // At least two usable shots are needed, or there is nothing to match between.
    if (records.size() < 2)
        return;
    CqvMarkerTransfer::MatchMap matches;
    // The key is masked to the low 24 bits exactly as in the records, so that the clicked shot is
    // found among them: 0x01000005 becomes 5. The unmasked id goes to the locator call below.
    kernel->TransferMarkers(shotId & 0xFFFFFF, position, records, matches);
    // When no other shot yields a match, no locator is created at all.
    if (!matches.empty())
        kernel->AddLocatorFromMarkers(position, shotId, matches);
}
