// Anything that can make a deep copy of itself; the caller owns the copy.
#pragma once

class CqvClonable {
public:
    virtual ~CqvClonable();
    virtual CqvClonable* Clone() const = 0;
};
