// Turns a raw value into the value a node exposes.
#pragma once

#include "calibration/graph/nodes/CqvSelfPrintable.h"

template <class T> class CqvEDataModifier : public CqvSelfPrintable {
public:
    const char* GetClassName() const override { return "CqvEDataModifier<>"; }
    void PrintBody(std::ostream&, int) const override {}
    // Writes the exposed value of in; true when it differs from in.
    virtual bool Modify(const T& in, T& out) = 0;
    virtual void ModifyInPlace(T&) {}
    ~CqvEDataModifier() override = default;

protected:
    CqvEDataModifier() = default;
};
