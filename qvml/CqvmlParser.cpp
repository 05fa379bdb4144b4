#include "qvml/CqvmlParser.h"

namespace {

// The generic pairs of a plain element, as a builder reads them.
class PairsOf : public CxmlAttributeList
{
public:
    explicit PairsOf(const CxmlElement& element) : m_element(element) {}
    int GetCount() const override { return m_element.GetAttributeCount(); }
    const std::string& GetName(int index) const override { return m_element.GetAttribute(index)->GetName(); }
    const std::string& GetValue(int index) const override { return m_element.GetAttribute(index)->GetValue(); }

private:
    const CxmlElement& m_element;
};

} // namespace

CxmlElement* CqvmlParser::CreateElement(CxmlElement* parsed, CxmlElement* parent)
{
    const SqvmlTag* row = CqvmlTagTable::Find(parsed->GetName());
    if (!row || !row->build)
        return CxmlParser::CreateElement(parsed, parent);
    return row->build(*this, *row, PairsOf(*parsed), parent);
}

bool CqvmlParser::CreateTypedElement(const std::string& tag, const CxmlAttributeList& attributes,
                                     CxmlElement* parent, CxmlElement*& result)
{
    const SqvmlTag* row = CqvmlTagTable::Find(tag);
    if (!row || !row->build)
        return false;
    result = row->build(*this, *row, attributes, parent);
    return true;
}
