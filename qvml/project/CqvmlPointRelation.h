// "PREL": a calibration constraint between locators (a shared coordinate, a right
// angle or a surveyed position). GetName and SetName are the relation's name ("n").
#pragma once

#include "qvml/geometry/CqvmlPosition.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <string>
#include <vector>

class CqvmlPointRelation : public CxmlElement
{
public:
    CqvmlPointRelation();
    static const TqvmlAttributeTable<CqvmlPointRelation>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetName(const std::string& name) { m_relationName = name; }
    const std::string& GetName() const { return m_relationName; }
    void SetRs(int rs) { m_rs = rs; }
    int GetRs() const { return m_rs; }
    void SetT(int t) { m_t = t; }
    int GetT() const { return m_t; }
    void SetIs(int is) { m_is = is; }
    int GetIs() const { return m_is; }
    void SetV(double v) { m_v = v; }
    double GetV() const { return m_v; }
    void AddLl(int value) { m_ll.push_back(value); }
    int GetLlCount() const { return static_cast<int>(m_ll.size()); }
    int GetLl(int index) const { return xmlCheckedAt(m_ll, index); }
    void SetEf(bool ef) { m_ef = ef; }
    bool GetEf() const { return m_ef; }

    CqvmlPosition* AddPosition();
    CqvmlPosition* GetPosition() { return m_position; }
    const CqvmlPosition* GetPosition() const { return m_position; }

private:
    // The variants differ only in the words of "t".
    static TqvmlAttributeTable<CqvmlPointRelation> MakeTable(const SqvmlWords& kinds);

    std::string m_relationName;
    int m_rs = 0;
    int m_t = 0;
    int m_is = 1;
    double m_v = 0;
    std::vector<int> m_ll;
    bool m_ef = true;
    CqvmlPosition* m_position = nullptr;
};
