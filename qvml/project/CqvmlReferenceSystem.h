// "RSYS": a coordinate system fixed by locators: the origin, axes and a reference
// distance. GetName and SetName are the system's name ("n").
#pragma once

#include "qvml/project/CqvmlReferenceAxis.h"
#include "qvml/project/CqvmlReferenceDistance.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <string>
#include <vector>

// The child pointers serve typed access only: this class never deletes the distance or the axes it
// points to.
class CqvmlReferenceSystem : public CxmlElement
{
public:
    CqvmlReferenceSystem();
    static const TqvmlAttributeTable<CqvmlReferenceSystem>& Attributes();

    // False whatever the attributes hold, so a system with only default values is not skipped.
    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetId(int id) { m_id = id; }
    int GetId() const { return m_id; }
    void SetName(const std::string& name) { m_systemName = name; }
    const std::string& GetName() const { return m_systemName; }
    void SetL0(int l0) { m_l0 = l0; }
    int GetL0() const { return m_l0; }

    CqvmlReferenceDistance* AddReferenceDistance();
    // Null until AddReferenceDistance has been called once.
    CqvmlReferenceDistance* GetReferenceDistance() { return m_referenceDistance; }
    const CqvmlReferenceDistance* GetReferenceDistance() const { return m_referenceDistance; }

    CqvmlReferenceAxis* AddReferenceAxis();
    int GetReferenceAxisCount() const { return static_cast<int>(m_referenceAxiss.size()); }
    // Indexes follow the order of the AddReferenceAxis calls and run from 0 to
    // GetReferenceAxisCount() - 1.
    CqvmlReferenceAxis* GetReferenceAxis(int index) { return xmlCheckedAt(m_referenceAxiss, index); }
    const CqvmlReferenceAxis* GetReferenceAxis(int index) const { return xmlCheckedAt(m_referenceAxiss, index); }

private:
    int m_id = 0;
    // The text of attribute n, kept apart from the element tag RSYS that the constructor hands to
    // the base class.
    std::string m_systemName;
    int m_l0 = 0;
    CqvmlReferenceDistance* m_referenceDistance = nullptr;
    std::vector<CqvmlReferenceAxis*> m_referenceAxiss;
};
