// A minimum or maximum viewer angle has changed: the group's limits after it.
#pragma once

#include "app/kernels/CqvQTSettingsActionNotifier.h"

class CqvQTSetConstraintsActionNotifier : public CqvQTSettingsActionNotifier {
public:
    static constexpr std::int32_t kSubId = 4;
    // Which group of angles.
    static constexpr int kPan = 1;
    static constexpr int kTilt = 2;
    static constexpr int kFieldOfView = 3;

    CqvQTSetConstraintsActionNotifier(int which, float minimum, float maximum)
        : CqvQTSettingsActionNotifier(kSubId), m_which(which), m_minimum(minimum), m_maximum(maximum) {}

    int GetWhich() const { return m_which; }
    float GetMinimum() const { return m_minimum; }
    float GetMaximum() const { return m_maximum; }

private:
    int m_which;
    float m_minimum;
    float m_maximum;
};
