// Makes the shots that a project load reads; the owner decides their class.
#pragma once

class CqvShot;

class CqvCreateShotHandler {
public:
    virtual ~CqvCreateShotHandler() = default;
    // A new shot that the caller owns, or null.
    virtual CqvShot* CreateShot() = 0;
};
