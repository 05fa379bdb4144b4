// The energy unfolder with its progress published like the colour
// gathering's.
#pragma once

#include "kernel/data/CqvPublisher.h"
#include "texture/CqvTxEnergyUnfolder.h"

class CqvTxEnergyUnfolderCB : public CqvTxEnergyUnfolder, public CqvPublisher {
public:
    explicit CqvTxEnergyUnfolderCB(CqvTxUVPatch* patch) : CqvTxEnergyUnfolder(patch) {}
    ~CqvTxEnergyUnfolderCB() override = default;

    bool ContinueOrCancel() override;
    void Step() override;

    int stepCounter = 0;
    int stepInterval = 1;
};
