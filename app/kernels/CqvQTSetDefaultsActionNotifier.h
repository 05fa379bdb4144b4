// A default viewer angle has changed.
#pragma once

#include "app/kernels/CqvQTSettingsActionNotifier.h"

class CqvQTSetDefaultsActionNotifier : public CqvQTSettingsActionNotifier {
public:
    static constexpr std::int32_t kSubId = 5;

    // which: 1 pan, 2 tilt, 3 field of view.
    CqvQTSetDefaultsActionNotifier(int which, float value)
        : CqvQTSettingsActionNotifier(kSubId), m_which(which), m_default(value) {}

    int GetWhich() const { return m_which; }
    float GetDefault() const { return m_default; }

private:
    int m_which;
    float m_default;
};
