// What the workflow tabs follow: whether the document holds shots, a model
// and a calibrated shot. Published at every command-state request.
#pragma once

#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class CtfWorkFlowCtrlNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 8000000;
    static constexpr std::int32_t kSubId = 50;

    CtfWorkFlowCtrlNotifier(bool hasShots, bool hasModel, bool calibrated)
        : CqvNotifier(kClassId, kSubId), m_hasShots(hasShots), m_hasModel(hasModel),
          m_calibrated(calibrated) {}

    bool HasShots() const { return m_hasShots; }
    bool HasModel() const { return m_hasModel; }
    bool HasCalibratedShot() const { return m_calibrated; }

private:
    bool m_hasShots;
    bool m_hasModel;
    bool m_calibrated;
};
