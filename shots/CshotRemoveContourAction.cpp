/*
 * Do and Undo move the polygons between the kernel and m_removed; m_owned records which side holds
 * them and turns a repeated Do or Undo into a no-op.
 */
#include "shots/CshotRemoveContourAction.h"

#include "shots/CshotKernel.h"

CshotRemoveContourAction::CshotRemoveContourAction(std::int32_t shotId, int frame, std::set<std::int32_t> ids)
    : m_shotId(shotId), m_frame(frame), m_ids(std::move(ids)) {}

// After Undo the map still lists polygons that the document owns again, so m_owned decides, not
// the map.
CshotRemoveContourAction::~CshotRemoveContourAction() {
    if (m_owned)
        for (auto& [id, polygon] : m_removed)
            delete polygon;
}

void CshotRemoveContourAction::Do() {
    CshotKernel* kernel = GetKernel();
    if (kernel == nullptr || m_owned)
        return;
    m_removed.clear();
    // Ids that yield null get no entry, so Undo skips them.
    for (std::int32_t id : m_ids)
        if (CqvPolygon2D* polygon = kernel->RemoveContourFromShot(m_shotId, m_frame, id))
            m_removed[id] = polygon;
    m_owned = true;
}

void CshotRemoveContourAction::Undo() {
    CshotKernel* kernel = GetKernel();
    if (kernel == nullptr || !m_owned)
        return;
    for (auto& [id, polygon] : m_removed)
        kernel->AddContourToShot(m_shotId, m_frame, polygon, id);
    m_owned = false;
}
