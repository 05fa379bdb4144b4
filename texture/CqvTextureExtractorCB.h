// The colour gathering with its progress published: every interval steps a
// step notifier, and at every shot pass a query a subscriber may answer
// with 8 to cancel. Cancelling frees nothing: the image stays with its owner.
#pragma once

#include "kernel/data/CqvPublisher.h"
#include "texture/CqvTextureExtractor.h"

class CqvTextureExtractorCB : public CqvTextureExtractor, public CqvPublisher {
public:
    CqvTextureExtractorCB() = default;
    ~CqvTextureExtractorCB() override = default;

    bool ContinueOrCancel() override;
    void Step() override;

    // Steps since the last step notifier.
    int stepCounter = 0;
    // Steps one step notifier stands for.
    int stepInterval = 1;
};
