// Published after camera devices were taken out of the document.
#pragma once

#include "kernel/notices/CqvShotNotifier.h"

class CqvReleaseCameraDeviceNotifier : public CqvShotNotifier {
public:
    static constexpr std::int32_t kSubId = 3;

    CqvReleaseCameraDeviceNotifier() : CqvShotNotifier(kSubId) {}
    explicit CqvReleaseCameraDeviceNotifier(std::int32_t deviceId) : CqvShotNotifier(kSubId, deviceId) {}
};
