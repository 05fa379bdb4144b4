// Asks the observers to open the movie's preview.
#pragma once

#include "app/kernels/CqvQTSettingsActionNotifier.h"

class CqvQTOpenPreviewActionNotifier : public CqvQTSettingsActionNotifier {
public:
    static constexpr std::int32_t kSubId = 1;

    CqvQTOpenPreviewActionNotifier() : CqvQTSettingsActionNotifier(kSubId) {}
};
