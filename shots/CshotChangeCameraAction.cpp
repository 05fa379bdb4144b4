/*
 * Switches the cameras of several shots at one frame by notifying the kernel once per shot, from
 * m_new in Do and from m_old in Undo. Prepare has to run before Do, while the old parameters can
 * still be read.
 */
#include "shots/CshotChangeCameraAction.h"

#include "database/document/CqvDatabase.h"
#include "kernel/notices/CqvShotCameraChangeNotifier.h"
#include "shots/CshotKernel.h"
#include "shots/qvShotMessages.h"

CshotChangeCameraAction::CshotChangeCameraAction(int frame, CameraMap parameters)
    : m_frame(frame), m_new(std::move(parameters)) {
    SetLabelId(kMsgCameraChange);
}

void CshotChangeCameraAction::Prepare(bool) {
    CshotKernel* kernel = GetKernel();
    CqvDatabase* database = kernel != nullptr ? kernel->GetDatabase() : nullptr;
    if (database == nullptr)
        return;
    for (const auto& [shotId, parameters] : m_new) {
        CqvShot* shot = database->GetShot(shotId);
        CqvCameraParameters old;
        // A shot that is missing or yields no parameters at this frame stores nothing here, so one
        // never read successfully is passed over by Undo.
        if (shot != nullptr && shot->GetCamera().GetParameters(old, m_frame))
            m_old[shotId] = old;
    }
}

void CshotChangeCameraAction::Do() {
    if (CshotKernel* kernel = GetKernel())
        for (const auto& [shotId, parameters] : m_new)
            kernel->NotifyCameraChanged(shotId, m_frame, parameters);
}

void CshotChangeCameraAction::Undo() {
    if (CshotKernel* kernel = GetKernel())
        for (const auto& [shotId, parameters] : m_old)
            kernel->NotifyCameraChanged(shotId, m_frame, parameters);
}

std::int32_t CshotChangeCameraAction::Validate(bool) {
    // Published before m_record is looked at, so subscribers are told of the change even when the
    // step is discarded.
    CqvShotCameraChangeNotifier notifier(true);
    CqvPublisher::Publish(notifier);
    return m_record ? kKeep : kDiscard;
}
