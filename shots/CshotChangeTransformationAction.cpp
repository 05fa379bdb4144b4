/*
 * Makes an undoable change to a shot's transformation code. Do and Undo both call
 * CshotKernel::NotifyTransformationChanged, which writes the code as well as announcing it, so the
 * old code has to be read in Prepare, before Do.
 */
#include "shots/CshotChangeTransformationAction.h"

#include "database/document/CqvDatabase.h"
#include "shots/CshotKernel.h"
#include "shots/qvShotMessages.h"

CshotChangeTransformationAction::CshotChangeTransformationAction(std::int32_t shotId, int code)
    : m_shotId(shotId), m_newCode(code) {
    SetLabelId(kMsgTransformationChange);
}

void CshotChangeTransformationAction::Prepare(bool) {
    CshotKernel* kernel = GetKernel();
    CqvDatabase* database = kernel != nullptr ? kernel->GetDatabase() : nullptr;
    // A missing shot leaves the old code at 0.
    if (CqvShot* shot = database != nullptr ? database->GetShot(m_shotId) : nullptr)
        m_oldCode = shot->GetRotation();
}

void CshotChangeTransformationAction::Do() {
    if (CshotKernel* kernel = GetKernel())
        kernel->NotifyTransformationChanged(m_shotId, m_newCode);
}

void CshotChangeTransformationAction::Undo() {
    if (CshotKernel* kernel = GetKernel())
        kernel->NotifyTransformationChanged(m_shotId, m_oldCode);
}
