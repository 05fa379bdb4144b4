// What a multi-choice button's data object does for its buttons: the first
// operation expands the button's choices, the second collapses them (its
// collapse button calls it).
#pragma once

class CgdMultiChoiceButtonData {
public:
    virtual ~CgdMultiChoiceButtonData();
    virtual void Expand() = 0;
    virtual void Collapse() = 0;
};
