// A setting that the preview shows has changed.
#pragma once

#include "app/kernels/CqvQTSettingsActionNotifier.h"

class CqvQTChangePreviewActionNotifier : public CqvQTSettingsActionNotifier {
public:
    static constexpr std::int32_t kSubId = 2;

    CqvQTChangePreviewActionNotifier() : CqvQTSettingsActionNotifier(kSubId) {}
};
