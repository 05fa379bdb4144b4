/*
 * Makes an undoable change to a camera device's principal point. Do sends the values given to the
 * constructor through CshotKernel::SetPPointInfo, and Undo sends those that Prepare read from the
 * device, so Prepare has to come first.
 */
#include "shots/CshotChangePPointInfoAction.h"

#include "database/document/CqvDatabase.h"
#include "shots/CshotKernel.h"
#include "shots/qvShotMessages.h"

CshotChangePPointInfoAction::CshotChangePPointInfoAction(std::int32_t deviceId, int state, double x, double y)
    : m_deviceId(deviceId), m_newState(state), m_newX(x), m_newY(y) {
    SetLabelId(kMsgPrincipalPointChange);
}

void CshotChangePPointInfoAction::Prepare(bool) {
    CshotKernel* kernel = GetKernel();
    CqvDatabase* database = kernel != nullptr ? kernel->GetDatabase() : nullptr;
    const CqvCameraDevice* device = database != nullptr ? database->GetCameraDevice(m_deviceId) : nullptr;
    if (device == nullptr)
        return;
    m_oldState = device->GetPrincipalPointState();
    // Fills both coordinates by reference; with the state read above they form one set that Undo
    // writes back together.
    device->GetPrincipalPoint(m_oldX, m_oldY);
}

void CshotChangePPointInfoAction::Do() {
    if (CshotKernel* kernel = GetKernel())
        kernel->SetPPointInfo(m_deviceId, m_newState, m_newX, m_newY);
}

void CshotChangePPointInfoAction::Undo() {
    if (CshotKernel* kernel = GetKernel())
        kernel->SetPPointInfo(m_deviceId, m_oldState, m_oldX, m_oldY);
}
