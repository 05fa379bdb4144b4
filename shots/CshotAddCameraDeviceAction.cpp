/*
 * Hands a camera device back and forth between the action and the kernel, changing m_owned only
 * once the kernel reports success. Do asks with id -1 and keeps the id it gets, which Undo and
 * Redo then use.
 */
#include "shots/CshotAddCameraDeviceAction.h"

#include "database/shots/CqvCameraDevice.h"
#include "shots/CshotKernel.h"
#include "shots/qvShotMessages.h"

CshotAddCameraDeviceAction::CshotAddCameraDeviceAction(CqvCameraDevice* device) : CshotAction(-1, device, true) {
    SetLabelId(kMsgAddCameraDevice);
}

void CshotAddCameraDeviceAction::Do() {
    CshotKernel* kernel = GetKernel();
    if (kernel == nullptr || m_element == nullptr)
        return;
    const std::int32_t id = kernel->InsertCameraDevice(static_cast<CqvCameraDevice*>(m_element), -1);
    // On -1 the action remains the owner, so its destructor still deletes the device.
    if (id != -1) {
        m_id = id;
        m_owned = false;
    }
}

void CshotAddCameraDeviceAction::Undo() {
    CshotKernel* kernel = GetKernel();
    if (kernel == nullptr || m_owned)
        return;
    // A null result leaves m_owned false, so the action will not delete a device it did not get
    // back.
    if (CqvCameraDevice* device = kernel->ReleaseCameraDevice(m_id)) {
        m_element = device;
        m_owned = true;
    }
}

void CshotAddCameraDeviceAction::Redo() {
    CshotKernel* kernel = GetKernel();
    if (kernel == nullptr || !m_owned)
        return;
    if (kernel->InsertCameraDevice(static_cast<CqvCameraDevice*>(m_element), m_id) != -1)
        m_owned = false;
}
