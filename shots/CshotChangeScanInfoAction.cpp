/*
 * Makes an undoable change to a camera device's image size. Prepare saves the present width and
 * height before Do overwrites them through CshotKernel::SetScanInfo, and Undo writes the saved
 * pair the same way.
 */
#include "shots/CshotChangeScanInfoAction.h"

#include "database/document/CqvDatabase.h"
#include "shots/CshotKernel.h"

CshotChangeScanInfoAction::CshotChangeScanInfoAction(std::int32_t deviceId, int width, int height)
    : m_deviceId(deviceId), m_newWidth(width), m_newHeight(height) {
}

void CshotChangeScanInfoAction::Prepare(bool) {
    CshotKernel* kernel = GetKernel();
    CqvDatabase* database = kernel != nullptr ? kernel->GetDatabase() : nullptr;
    const CqvCameraDevice* device = database != nullptr ? database->GetCameraDevice(m_deviceId) : nullptr;
    // With no kernel, database or device the saved size stays 0 by 0.
    if (device == nullptr)
        return;
    m_oldWidth = device->GetImageWidth();
    m_oldHeight = device->GetImageHeight();
}

void CshotChangeScanInfoAction::Do() {
    if (CshotKernel* kernel = GetKernel())
        kernel->SetScanInfo(m_deviceId, m_newWidth, m_newHeight);
}

void CshotChangeScanInfoAction::Undo() {
    if (CshotKernel* kernel = GetKernel())
        kernel->SetScanInfo(m_deviceId, m_oldWidth, m_oldHeight);
}
