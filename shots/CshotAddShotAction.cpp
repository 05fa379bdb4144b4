/*
 * Passes a shot to the kernel and takes it back, with m_owned recording which side must delete it.
 * The id returned to Do is kept so that Redo can ask for the same one.
 */
#include "shots/CshotAddShotAction.h"

#include "database/shots/CqvShot.h"
#include "shots/CshotKernel.h"
#include "shots/qvShotMessages.h"

CshotAddShotAction::CshotAddShotAction(CqvShot* shot) : CshotAction(-1, shot, true) {
    SetLabelId(kMsgAddImage);
}

void CshotAddShotAction::Do() {
    CshotKernel* kernel = GetKernel();
    if (kernel == nullptr || m_element == nullptr)
        return;
    const std::int32_t id = kernel->InsertShot(static_cast<CqvShot*>(m_element), -1);
    if (id != -1) {
        m_id = id;
        m_owned = false;
    }
}

void CshotAddShotAction::Undo() {
    CshotKernel* kernel = GetKernel();
    // While the action still owns the shot, nothing was inserted and there is nothing to release.
    if (kernel == nullptr || m_owned)
        return;
    if (CqvShot* shot = kernel->ReleaseShot(m_id)) {
        m_element = shot;
        m_owned = true;
    }
}

void CshotAddShotAction::Redo() {
    CshotKernel* kernel = GetKernel();
    // Without ownership the shot is already in the document, and a second insert would put it
    // there twice.
    if (kernel == nullptr || !m_owned)
        return;
    if (kernel->InsertShot(static_cast<CqvShot*>(m_element), m_id) != -1)
        m_owned = false;
}
