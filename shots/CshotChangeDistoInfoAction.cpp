/*
 * Sets a device's distortion state and value together through the kernel, finding the device by id
 * each time instead of holding a pointer.
 */
#include "shots/CshotChangeDistoInfoAction.h"

#include "database/document/CqvDatabase.h"
#include "shots/CshotKernel.h"
#include "shots/qvShotMessages.h"

CshotChangeDistoInfoAction::CshotChangeDistoInfoAction(std::int32_t deviceId, int state, double distortion)
    : m_deviceId(deviceId), m_newState(state), m_newDistortion(distortion) {
    SetLabelId(kMsgDistoChange);
}

// Reads the values in place at each call, whether redoing or not, so it must come before Do;
// afterwards it would store the new values as old. With 0.1 in place and 0.2 wanted, it stores
// 0.1, which Undo sends back.
void CshotChangeDistoInfoAction::Prepare(bool) {
    CshotKernel* kernel = GetKernel();
    CqvDatabase* database = kernel != nullptr ? kernel->GetDatabase() : nullptr;
    const CqvCameraDevice* device = database != nullptr ? database->GetCameraDevice(m_deviceId) : nullptr;
    if (device == nullptr)
        return;
    m_oldState = device->GetDistortionState();
    m_oldDistortion = device->GetDistortion();
}

void CshotChangeDistoInfoAction::Do() {
    if (CshotKernel* kernel = GetKernel())
        kernel->SetDistoInfo(m_deviceId, m_newState, m_newDistortion);
}

void CshotChangeDistoInfoAction::Undo() {
    if (CshotKernel* kernel = GetKernel())
        kernel->SetDistoInfo(m_deviceId, m_oldState, m_oldDistortion);
}
