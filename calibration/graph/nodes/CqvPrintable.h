// The indented print protocol: a header line, the body one level deeper,
// and a footer line. Every line ends with a newline and a flush.
#pragma once

#include "calibration/graph/nodes/CqvSelfPrintable.h"

#include <ostream>

class CqvPrintable : public CqvSelfPrintable {
public:
    const char* GetClassName() const override { return "qvPrintable"; }
    void PrintBody(std::ostream& out, int indentation) const override;
    virtual void Print(std::ostream& out, int indentation) const;
    virtual void PrintHeader(std::ostream& out, int indentation) const;
    virtual void PrintFooter(std::ostream& out, int indentation) const;

protected:
    CqvPrintable() = default;
    CqvPrintable(const CqvPrintable&) = default;
    CqvPrintable& operator=(const CqvPrintable&) = default;
    ~CqvPrintable() override = default;
};

// Print at indentation 0.
std::ostream& operator<<(std::ostream& out, const CqvPrintable& printable);
// n blanks (n is kept within 0 to 40).
std::ostream& WriteIndent(std::ostream& out, int indentation);
// The indentation of the next level: n + 2, at most 40.
int NextIndent(int indentation);
