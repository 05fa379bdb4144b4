// The choice of the frames of a movie shot that become still shots: the
// import options dialog offers the frames and answers the user's choice.
#pragma once

#include "foundation/text/CqvString.h"

#include <map>
#include <vector>

class CtfFrameChooser_Itf {
public:
    virtual ~CtfFrameChooser_Itf() = default;
    // The frames by number with their file names; true (OK) with the chosen
    // numbers in the order they become shots, false for a cancel.
    virtual bool ChooseFrames(const std::map<int, CqvString>& frames, std::vector<int>& chosen) = 0;
};
