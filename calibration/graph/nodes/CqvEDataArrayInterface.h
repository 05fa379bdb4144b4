// The run-of-doubles view through which the minimiser reads and writes a
// node's value.
#pragma once

#include "calibration/graph/nodes/CqvSelfPrintable.h"

#include <ostream>

class CqvEDataArrayInterface : public CqvSelfPrintable {
public:
    const char* GetClassName() const override { return "CqvEDataArrayInterface"; }
    void PrintBody(std::ostream& out, int) const override {
        out << "Data size: " << GetDataSize() << std::endl;
    }
    virtual int GetDataSize() const = 0;
    virtual void CopyToArray(double* array, int offset) const = 0;
    virtual void SetFromArray(const double* array, int offset) = 0;
    ~CqvEDataArrayInterface() override = default;

protected:
    CqvEDataArrayInterface() = default;
};
