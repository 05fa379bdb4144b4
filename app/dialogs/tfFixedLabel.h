// A dialog label with a fixed text: no data answer ever empties it.
#pragma once

#include "toolkit/widgets/CgdStaticString.h"

class tfFixedLabel : public CgdStaticString {
public:
    void UpdateValue() override {}
    void BeginRefresh() override {}
};
