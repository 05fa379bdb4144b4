/*
 * Replaces a device's film back state, width and height in a single kernel call, and puts all
 * three back the same way on Undo.
 */
#include "shots/CshotChangeFilmBackInfoAction.h"

#include "database/document/CqvDatabase.h"
#include "shots/CshotKernel.h"
#include "shots/qvShotMessages.h"

CshotChangeFilmBackInfoAction::CshotChangeFilmBackInfoAction(std::int32_t deviceId, int state, double width, double height)
    : m_deviceId(deviceId), m_newState(state), m_newWidth(width), m_newHeight(height) {
    SetLabelId(kMsgFilmBackChange);
}

// Has to run before Do, since it takes the present values as the old ones. For a change from 36 x
// 24 to 24 x 16 it stores 36 and 24, Do sends 24 and 16, and Undo sends 36 and 24 with the old
// state.
void CshotChangeFilmBackInfoAction::Prepare(bool) {
    CshotKernel* kernel = GetKernel();
    CqvDatabase* database = kernel != nullptr ? kernel->GetDatabase() : nullptr;
    const CqvCameraDevice* device = database != nullptr ? database->GetCameraDevice(m_deviceId) : nullptr;
    if (device == nullptr)
        return;
    m_oldState = device->GetFilmBackState();
    m_oldWidth = device->GetFilmWidth();
    m_oldHeight = device->GetFilmHeight();
}

void CshotChangeFilmBackInfoAction::Do() {
    if (CshotKernel* kernel = GetKernel())
        kernel->SetFilmBackInfo(m_deviceId, m_newState, m_newWidth, m_newHeight);
}

void CshotChangeFilmBackInfoAction::Undo() {
    if (CshotKernel* kernel = GetKernel())
        kernel->SetFilmBackInfo(m_deviceId, m_oldState, m_oldWidth, m_oldHeight);
}
