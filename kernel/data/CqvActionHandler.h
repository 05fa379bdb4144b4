// What an action is bound to when it is performed: the document kernel, which
// each action casts down to the sub-kernel it works on. A virtual base of
// every sub-kernel, so one document kernel holds exactly one.
#pragma once

class CqvActionHandler {
public:
    CqvActionHandler() = default;
    CqvActionHandler(const CqvActionHandler&) = default;
    CqvActionHandler& operator=(const CqvActionHandler&) = default;
    virtual ~CqvActionHandler();
};
