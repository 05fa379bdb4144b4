// A view container that is a member of a dialog: destroying its window
// leaves the object to its owner.
#pragma once

#include "toolkit/frames/CtkViewContainer.h"

class CtkViewContainerCtrl : public CtkViewContainer {
protected:
    bool DeletesItselfOnDestroy() const override { return false; }
};
