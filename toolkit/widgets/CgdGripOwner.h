// What a grip needs from the widget that holds it: the main grip and the two
// other handles, so that hovering one of them lights the others.
#pragma once

class CgdGrip;

class CgdGripOwner {
public:
    virtual ~CgdGripOwner() = default;

    // Each may be null.
    virtual CgdGrip* GetMainGrip() const = 0;
    virtual CgdGrip* GetFirstHandle() const = 0;
    virtual CgdGrip* GetSecondHandle() const = 0;
};
