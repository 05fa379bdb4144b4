// An energy unfolder that counts its progress calls and can cancel at a
// chosen check.
#pragma once

#include "texture/CqvTxEnergyUnfolder.h"

#include <vector>

namespace txtest {

class CountingUnfolder : public CqvTxEnergyUnfolder {
public:
    explicit CountingUnfolder(CqvTxUVPatch* patch, int cancelAtCheck = 0)
        : CqvTxEnergyUnfolder(patch), m_cancelAt(cancelAtCheck) {}

    bool ContinueOrCancel() override {
        ++checks;
        stepsAtCheck.push_back(steps);
        return checks != m_cancelAt;
    }
    void Step() override { ++steps; }

    int checks = 0;
    int steps = 0;
    std::vector<int> stepsAtCheck;

private:
    int m_cancelAt;
};

} // namespace txtest
