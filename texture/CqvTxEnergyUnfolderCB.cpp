/*
 * Hands the unfolder's cancel query and step count to tx progress helpers.
 */
#include "texture/CqvTxEnergyUnfolderCB.h"

#include "texture/TxProgress.h"

bool CqvTxEnergyUnfolderCB::ContinueOrCancel() {
    return tx::AskToContinue();
}

void CqvTxEnergyUnfolderCB::Step() {
    tx::CountStep(stepCounter, stepInterval);
}
