// Published after camera devices were added to the document.
#pragma once

#include "kernel/notices/CqvShotNotifier.h"

class CqvAddCameraDeviceNotifier : public CqvShotNotifier {
public:
    static constexpr std::int32_t kSubId = 2;

    CqvAddCameraDeviceNotifier() : CqvShotNotifier(kSubId) {}
    explicit CqvAddCameraDeviceNotifier(std::int32_t deviceId) : CqvShotNotifier(kSubId, deviceId) {}
};
