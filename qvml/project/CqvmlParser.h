// The QVML reader: the element factory that turns every parsed element into its
// typed class and attaches it to its parent.
#pragma once

#include "qvml/project/CqvmlDocument.h"
#include "qvml/project/CqvmlTagTable.h"
#include "qvml/xml/CxmlAttributeList.h"
#include "qvml/xml/CxmlParser.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <cstring>
#include <set>
#include <type_traits>

class CqvmlMesh;
class CqvmlProject;

class CqvmlParser : public CxmlParser
{
public:
    CqvmlParser() = default;
    ~CqvmlParser() override = default;

    CxmlElement* CreateElement(CxmlElement* parsed, CxmlElement* parent) override;
    bool CreateTypedElement(const std::string& tag, const CxmlAttributeList& attributes, CxmlElement* parent,
                            CxmlElement*& result) override;

    // The builder of one kind: creates and attaches the typed element, takes its
    // attributes from the parsed one and registers its id.
    template <class E>
    static CxmlElement* BuildElement(CqvmlParser& parser, const SqvmlTag& row,
                                     const CxmlAttributeList& attributes, CxmlElement* parent);

private:
    // One attribute of a new element, as every builder reads it: the kind's
    // reader takes it, or it is kept as a generic pair.
    template <class E>
    static void ReadAttributeOf(CqvmlParser& parser, const SqvmlTag& row, E* element, const std::string& name,
                                const std::string& value);
    // The vertices, normals, texture coordinates and faces of a mesh (the bulk
    // of a large file) read their numbers straight from the parser's text.
    CxmlElement* BuildMeshPart(CqvmlMesh& mesh, const std::string& tag, const CxmlAttributeList& attributes);
    template <class E, class Raw>
    CxmlElement* ReadMeshPart(E* element, const char* tag, const CxmlAttributeList& attributes, Raw raw);

    CqvmlDocument* QvmlDocument() const
    {
        // Asked for every element: the cast is made once per document.
        if (GetDocument() != m_castFrom) {
            m_castFrom = GetDocument();
            m_cast = dynamic_cast<CqvmlDocument*>(m_castFrom);
        }
        return m_cast;
    }

    mutable CxmlDocument* m_castFrom = nullptr;
    mutable CqvmlDocument* m_cast = nullptr;
    // The preferences and what they hold: a value refused there leaves only
    // itself out, where elsewhere it refuses the file.
    std::set<const CxmlElement*> m_preferenceElements;
    bool m_inPreferences = false;
};

template <class E>
CxmlElement* CqvmlParser::BuildElement(CqvmlParser& parser, const SqvmlTag& row,
                                       const CxmlAttributeList& attributes, CxmlElement* parent)
{
    E* element = nullptr;
    if (parent) {
        for (const auto& link : row.parents) {
            if (!link.tag)
                break;
            const std::string& parentTag = parent->GetName();
            if (parentTag[0] == link.tag[0] && std::strcmp(parentTag.c_str(), link.tag) == 0) {
                if (link.add)
                    element = xmlCast<E>(link.add(*parent));
                break;
            }
        }
        if (!element) {
            element = new E;
            parent->AddChild(element);
        }
    } else {
        CxmlDocument* plain = parser.GetDocument();
        if (!plain || plain->GetRoot())
            return nullptr;
        if constexpr (std::is_same_v<E, CqvmlProject>) {
            if (CqvmlDocument* document = parser.QvmlDocument())
                element = document->NewProject();
        }
        if (!element) {
            element = new E;
            plain->SetRoot(element);
        }
    }

    if (!parent)
        parser.m_preferenceElements.clear();
    parser.m_inPreferences =
        (parent && parser.m_preferenceElements.count(parent) != 0) || std::strcmp(row.tag, "PREFS") == 0;
    if (parser.m_inPreferences)
        parser.m_preferenceElements.insert(element);
    for (int i = 0, count = attributes.GetCount(); i < count; ++i)
        ReadAttributeOf(parser, row, element, attributes.GetName(i), attributes.GetValue(i));
    parser.m_inPreferences = false;
    return element;
}

template <class E>
void CqvmlParser::ReadAttributeOf(CqvmlParser& parser, const SqvmlTag& row, E* element, const std::string& name,
                                  const std::string& value)
{
    EqvmlRead read;
    if constexpr (requires(E& e, CxmlTranscoder& t) { e.ReadAttribute(std::string(), std::string(), t); })
        read = element->ReadAttribute(name, value, parser);
    else
        read = E::Attributes().Read(*element, name, value, parser);
    switch (read) {
    case EqvmlRead::Unknown:
        element->AddAttribute(name, value);
        break;
    case EqvmlRead::Refused:
        // The value is kept as read so nothing is lost should the caller write it.
        element->AddAttribute(name, value);
        parser.ReportDataError("the list \"" + name + "\" of \"" + row.tag + "\" expands past the limit");
        break;
    case EqvmlRead::NotFinite:
        // A setting keeps its default; it is not kept as text either, so
        // that it is never written back.
        if (parser.m_inPreferences) {
            parser.ReportLeftOut(row.tag, name, value);
            break;
        }
        element->AddAttribute(name, value);
        parser.ReportNotFinite(row.tag, name, value);
        break;
    case EqvmlRead::Taken:
        if constexpr (requires(CqvmlDocument& d, E* e) { d.RegisterElement(0u, e); }) {
            CqvmlDocument* document = parser.QvmlDocument();
            if (document && name == "i")
                document->RegisterElement(static_cast<std::uint32_t>(element->GetId()), element);
        }
        break;
    }
}
