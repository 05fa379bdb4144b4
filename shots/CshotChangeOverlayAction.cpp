/*
 * Makes an undoable change to a shot's overlay mode and mask path. Prepare must see the shot
 * before Do does, because Undo has no other source for the old pair; both directions go through
 * CshotKernel::SetOverlay.
 */
#include "shots/CshotChangeOverlayAction.h"

#include "database/document/CqvDatabase.h"
#include "shots/CshotKernel.h"
#include "shots/qvShotMessages.h"

CshotChangeOverlayAction::CshotChangeOverlayAction(std::int32_t shotId, int type, const CqvString& path)
    : m_shotId(shotId), m_newType(type), m_newPath(path) {
    SetLabelId(kMsgOverlayChange);
}

void CshotChangeOverlayAction::Prepare(bool) {
    CshotKernel* kernel = GetKernel();
    CqvDatabase* database = kernel != nullptr ? kernel->GetDatabase() : nullptr;
    CqvShot* shot = database != nullptr ? database->GetShot(m_shotId) : nullptr;
    // Without the shot the old values stay at mode 0 and a default path.
    if (shot == nullptr)
        return;
    m_oldType = shot->GetOverlayMode();
    m_oldPath = shot->GetOverlayPath();
}

void CshotChangeOverlayAction::Do() {
    if (CshotKernel* kernel = GetKernel())
        kernel->SetOverlay(m_shotId, m_newType, m_newPath);
}

void CshotChangeOverlayAction::Undo() {
    if (CshotKernel* kernel = GetKernel())
        kernel->SetOverlay(m_shotId, m_oldType, m_oldPath);
}
