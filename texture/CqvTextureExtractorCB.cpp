/*
 * Hands the gathering's cancel checks and step counts to the progress helpers.
 */
#include "texture/CqvTextureExtractorCB.h"

#include "texture/TxProgress.h"

bool CqvTextureExtractorCB::ContinueOrCancel() {
    return tx::AskToContinue();
}

void CqvTextureExtractorCB::Step() {
    tx::CountStep(stepCounter, stepInterval);
}
