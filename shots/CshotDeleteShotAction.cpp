/*
 * Deletes a shot together with its mask contours and markers, and can restore them. Prepare copies
 * the markers and lists the contours while the shot is still in the document; Do then takes
 * everything out, and Undo puts it back. m_owned tells which side holds the shot and the listed
 * contours.
 */
#include "shots/CshotDeleteShotAction.h"

#include "database/document/CqvDatabase.h"
#include "database/contours/CqvMaskContour.h"
#include "database/shots/CqvShot.h"
#include "shots/CshotKernel.h"
#include "shots/qvShotMessages.h"

#include <set>

CshotDeleteShotAction::CshotDeleteShotAction(std::int32_t id) : CshotAction(id, nullptr, false) {
    SetLabelId(kMsgDeleteImage);
}

CshotDeleteShotAction::~CshotDeleteShotAction() {
    if (m_owned)
        for (auto& [id, contour] : m_contours)
            delete contour;
}

void CshotDeleteShotAction::Prepare(bool redoing) {
    CshotKernel* kernel = GetKernel();
    CqvDatabase* database = kernel != nullptr ? kernel->GetDatabase() : nullptr;
    // A redo keeps the marker copy and contour list from the first run.
    if (redoing || database == nullptr)
        return;
    m_markers = std::make_unique<CqvMarkerDatabase>(database->GetMarkerDatabase());
    CqvShot* shot = database->GetShot(m_id);
    m_element = shot;
    m_contours.clear();
    if (shot != nullptr && shot->HasContourMask()) {
        const auto* mask = static_cast<const CqvMaskContour*>(shot->GetMask());
        for (const auto& [frame, contours] : mask->GetFrames())
            for (const auto& [id, contour] : contours)
                m_contours[id] = contour;
    }
}

void CshotDeleteShotAction::Do() {
    CshotKernel* kernel = GetKernel();
    CqvDatabase* database = kernel != nullptr ? kernel->GetDatabase() : nullptr;
    if (database == nullptr || m_owned)
        return;
    CqvShot* shot = kernel->ReleaseShot(m_id);
    if (shot == nullptr)
        return;
    m_element = shot;
    // Only the mask's own contours leave with the shot.
    for (auto it = m_contours.begin(); it != m_contours.end();) {
        // A contour that has gone, or whose id now belongs to another one, is dropped from the
        // list, so that neither Undo nor the destructor touches it.
        if (database->GetContour(it->first) == it->second) {
            database->RemoveContour(it->first, true);
            ++it;
        } else {
            it = m_contours.erase(it);
        }
    }
    // Every marker of the shot, in any layer and frame. A key array lists
    // every item's key, though in its own order: enough to find the values.
    CqvMarkerDatabase& markers = database->GetMarkerDatabase();
    // Collected before the removals, which change the key arrays. Layers 0 and 1 with frames 0 and
    // 5 give four RemoveAlong calls.
    std::set<int> layers, frames;
    for (int p = 0; p < markers.GetCount(); ++p) {
        layers.insert(markers.GetKeys(0)[p]);
        frames.insert(markers.GetKeys(1)[p]);
    }
    for (int layer : layers)
        for (int frame : frames)
            markers.RemoveAlong(3, layer, frame, m_id, 0);
    markers.RemoveMainLocatorRange(m_id);
    markers.RemoveSecondLocatorRange(m_id);
    m_owned = true;
}

void CshotDeleteShotAction::Undo() {
    CshotKernel* kernel = GetKernel();
    CqvDatabase* database = kernel != nullptr ? kernel->GetDatabase() : nullptr;
    if (database == nullptr || !m_owned)
        return;
    // The contours go in before the shot, whose mask refers to them and whose insertion publishes
    // a notice.
    for (auto& [id, contour] : m_contours)
        database->InsertContour(contour, id, true);
    kernel->InsertShot(static_cast<CqvShot*>(m_element), m_id);
    if (m_markers)
        database->GetMarkerDatabase() = *m_markers;
    m_owned = false;
}
