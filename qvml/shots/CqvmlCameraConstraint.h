// "CCSTR": a constraint on a camera device over time ranges. GetName and SetName
// are the constraint's name ("n").
#pragma once

#include "qvml/shots/CqvmlTimeRange.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <string>
#include <vector>

// The setters for k, is and a store any int unchecked, though only the numbers in the word lists
// of the .cpp file have a word.
class CqvmlCameraConstraint : public CxmlElement
{
public:
    CqvmlCameraConstraint();
    static const TqvmlAttributeTable<CqvmlCameraConstraint>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetName(const std::string& name) { m_constraintName = name; }
    const std::string& GetName() const { return m_constraintName; }
    void SetK(int k) { m_k = k; }
    int GetK() const { return m_k; }
    void SetIs(int is) { m_is = is; }
    int GetIs() const { return m_is; }
    void SetFovx(double fovx) { m_fovx = fovx; }
    double GetFovx() const { return m_fovx; }
    void SetA(int a) { m_a = a; }
    int GetA() const { return m_a; }
    void SetEf(bool ef) { m_ef = ef; }
    bool GetEf() const { return m_ef; }

    CqvmlTimeRange* AddTimeRange();
    int GetTimeRangeCount() const { return static_cast<int>(m_timeRanges.size()); }
    // Indexes run from 0 to GetTimeRangeCount() - 1 in the order the ranges were added.
    CqvmlTimeRange* GetTimeRange(int index) { return xmlCheckedAt(m_timeRanges, index); }
    const CqvmlTimeRange* GetTimeRange(int index) const { return xmlCheckedAt(m_timeRanges, index); }

private:
    std::string m_constraintName;
    // 1 is the word f in the list of kinds.
    int m_k = 1;
    int m_is = 1;
    double m_fovx = 0;
    // 0 has no word: the axis list starts with x as 1.
    int m_a = 0;
    // The attribute table gives this default as 1; the two have to agree.
    bool m_ef = true;
    // Holds pointers only; clearing the vector would not delete the ranges.
    std::vector<CqvmlTimeRange*> m_timeRanges;
};
