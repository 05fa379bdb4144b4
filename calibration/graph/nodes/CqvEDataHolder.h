// A typed value store with its array view.
#pragma once

#include "calibration/graph/nodes/CqvEDataArrayInterface.h"
#include "calibration/graph/nodes/CqvEValueTraits.h"

#include <ostream>

// Stores one T and exposes it as a run of doubles, leaving the size, the conversions and the
// printing to the traits of T.
template <class T> class CqvEDataHolder : public CqvEDataArrayInterface {
public:
    using Traits = CqvEValueTraits<T>;

    const char* GetClassName() const override { return Traits::kHolderName; }
    void PrintBody(std::ostream& out, int) const override {
        out << "Value: ";
        Traits::Print(out, m_value);
        out << std::endl;
    }
    int GetDataSize() const override { return Traits::kSize; }
    void CopyToArray(double* array, int offset) const override { Traits::ToArray(m_value, array + offset); }
    void SetFromArray(const double* array, int offset) override {
        // Goes through the virtual SetData, so an override in a derived class also sees values
        // that arrive from an array.
        SetData(Traits::FromArray(array + offset));
    }
    virtual const T* GetData() const { return &m_value; }
    virtual void SetData(const T& value) { m_value = value; }

protected:
    // Value-initialised: a plain double starts at zero instead of being indeterminate.
    CqvEDataHolder() : m_value() {}
    explicit CqvEDataHolder(const T& value) : m_value(value) {}

    T m_value;
};
