// A caller's integer label.
#pragma once

#include "calibration/graph/nodes/CqvSelfPrintable.h"

#include <ostream>

// Carries an integer that a deriving class must supply at construction; it can be changed later
// and shows in the printed output.
class CqvELabeled : public CqvSelfPrintable {
public:
    void PrintBody(std::ostream& out, int indentation) const override;

    int GetLabel() const { return m_label; }
    void SetLabel(int label) { m_label = label; }

protected:
    explicit CqvELabeled(int label) : m_label(label) {}
    ~CqvELabeled() override = default;

    int m_label;
};
