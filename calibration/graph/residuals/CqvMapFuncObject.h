// A function object applied to the shots of a shot map, one id at a time.
#pragma once

class CqvNodeShot;

class CqvMapFuncObject {
public:
    virtual bool Apply(int id, CqvNodeShot* shot) = 0;

protected:
    CqvMapFuncObject() = default;
    ~CqvMapFuncObject() = default;
};
