// Takes the faces that carry no material.
#pragma once

#include "scene/drawing/CglSubDrawer.h"

class CglDefaultSubDrawer : public CglSubDrawer {
public:
    using CglSubDrawer::Accept;
    bool Accept(CqvFace* face) override;
};
