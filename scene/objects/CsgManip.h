// Base of the on-screen manipulators. The scene tells them from other
// placed objects by this class; the tool framework gives the four
// operations their meaning.
#pragma once

#include "scene/graph/CsgTransformed.h"

class CsgManip : public CsgTransformed {
public:
    CsgManip() = default;

    virtual bool IsDisplayed() const { return true; }
    virtual void CycleOrientation() {}
    virtual void SetMarked(bool marked) { (void)marked; }
    virtual bool IsMarked() const { return true; }
};
