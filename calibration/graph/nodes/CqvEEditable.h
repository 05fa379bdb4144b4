// The editable and locked switches of a parameter.
#pragma once

#include "calibration/graph/nodes/CqvSelfPrintable.h"

#include <ostream>

// Prints both switches through the virtual getters, so where they are stored is left to the
// deriving class.
class CqvEEditable : public CqvSelfPrintable {
public:
    void PrintBody(std::ostream& out, int) const override {
        out << "Editable: " << (IsEditable() ? 1 : 0) << "; Locked: " << (IsLocked() ? 1 : 0) << std::endl;
    }
    virtual bool IsLocked() const = 0;
    virtual bool IsEditable() const = 0;
    virtual void SetLocked(bool locked) = 0;
    virtual void SetEditable(bool editable) = 0;

protected:
    CqvEEditable() = default;
    // Protected, so outside code cannot delete a parameter through a pointer to this type.
    ~CqvEEditable() override = default;
};
