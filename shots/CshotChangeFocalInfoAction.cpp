/*
 * Makes an undoable change to the field of view of one camera device. The constructor takes the
 * new values, Prepare reads the present ones from the database, and Do and Undo send one pair or
 * the other through CshotKernel::SetFocalInfo. Prepare has to run before Do, or it would read back
 * the new values as old ones.
 */
#include "shots/CshotChangeFocalInfoAction.h"

#include "database/document/CqvDatabase.h"
#include "shots/CshotKernel.h"
#include "shots/qvShotMessages.h"

CshotChangeFocalInfoAction::CshotChangeFocalInfoAction(std::int32_t deviceId, int state, double fieldOfView)
    : m_deviceId(deviceId), m_newState(state), m_newFieldOfView(fieldOfView) {
    SetLabelId(kMsgFocalChange);
}

void CshotChangeFocalInfoAction::Prepare(bool) {
    CshotKernel* kernel = GetKernel();
    CqvDatabase* database = kernel != nullptr ? kernel->GetDatabase() : nullptr;
    const CqvCameraDevice* device = database != nullptr ? database->GetCameraDevice(m_deviceId) : nullptr;
    if (device == nullptr)
        return;
    m_oldState = device->GetFieldOfViewState();
    m_oldFieldOfView = device->GetFieldOfView();
}

void CshotChangeFocalInfoAction::Do() {
    if (CshotKernel* kernel = GetKernel())
        kernel->SetFocalInfo(m_deviceId, m_newState, m_newFieldOfView);
}

void CshotChangeFocalInfoAction::Undo() {
    if (CshotKernel* kernel = GetKernel())
        kernel->SetFocalInfo(m_deviceId, m_oldState, m_oldFieldOfView);
}
