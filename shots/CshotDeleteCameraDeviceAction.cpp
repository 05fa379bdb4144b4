/*
 * Takes a camera device out of the document and keeps it for undo. While m_owned is set the action
 * holds the device, so a second Do or an Undo without a preceding Do changes nothing.
 */
#include "shots/CshotDeleteCameraDeviceAction.h"

#include "database/shots/CqvCameraDevice.h"
#include "shots/CshotKernel.h"
#include "shots/qvShotMessages.h"

CshotDeleteCameraDeviceAction::CshotDeleteCameraDeviceAction(std::int32_t id) : CshotAction(id, nullptr, false) {
    SetLabelId(kMsgDeleteCameraDevice);
}

void CshotDeleteCameraDeviceAction::Do() {
    CshotKernel* kernel = GetKernel();
    if (kernel == nullptr || m_owned)
        return;
    if (CqvCameraDevice* device = kernel->ReleaseCameraDevice(m_id)) {
        m_element = device;
        m_owned = true;
    }
}

void CshotDeleteCameraDeviceAction::Undo() {
    CshotKernel* kernel = GetKernel();
    if (kernel == nullptr || !m_owned)
        return;
    // Ownership goes back only when the insertion succeeds; after a -1 the action still holds the
    // device.
    if (kernel->InsertCameraDevice(static_cast<CqvCameraDevice*>(m_element), m_id) != -1)
        m_owned = false;
}
