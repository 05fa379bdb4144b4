// Root of everything in the calibration graph that prints itself.
#pragma once

#include <ostream>

class CqvSelfPrintable {
public:
    virtual const char* GetClassName() const { return "qvSelfPrintable"; }
    virtual void PrintBody(std::ostream& out, int indentation) const;

protected:
    CqvSelfPrintable() = default;
    CqvSelfPrintable(const CqvSelfPrintable&) = default;
    CqvSelfPrintable& operator=(const CqvSelfPrintable&) = default;
    virtual ~CqvSelfPrintable() = default;
};
