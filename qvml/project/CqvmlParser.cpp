/*
 * Turns tags and attributes into typed elements. CreateTypedElement first tries the parts of a
 * mesh, which have a direct path that reads numbers from the parser's UTF-16 text, and then the
 * builder of the tag table. CreateElement does the table step for an element already parsed as a
 * plain one. What the direct path cannot read falls back to the general attribute reading, so it
 * changes the cost and not the set of accepted attributes.
 */
#include "qvml/project/CqvmlParser.h"

#include "qvml/geometry/CqvmlMesh.h"

namespace {

// The generic pairs of a plain element, as a builder reads them.
class PairsOf : public CxmlAttributeList
{
public:
    explicit PairsOf(const CxmlElement& element) : m_element(element) {}
    int GetCount() const override { return m_element.GetAttributeCount(); }
    // The index must lie between 0 and GetCount() - 1, as the attribute is used without a null
    // test.
    const std::string& GetName(int index) const override { return m_element.GetAttribute(index)->GetName(); }
    const std::string& GetValue(int index) const override { return m_element.GetAttribute(index)->GetValue(); }

private:
    // A reference, so the list must not outlive the element.
    const CxmlElement& m_element;
};

// The text as 8-bit text, NUL-ended, when it is short and ASCII, as numbers
// are; false leaves it to the full conversion.
bool NarrowAscii(const char16_t* text, char (&out)[64], std::size_t& length)
{
    std::size_t i = 0;
    for (; text[i]; ++i) {
        // One place is kept for the NUL, so 63 characters fit and the 64th makes the text too
        // long. On failure the buffer is left without a terminator and the length is not set.
        if (text[i] >= 0x80 || i + 1 >= sizeof out)
            return false;
        out[i] = static_cast<char>(text[i]);
    }
    out[i] = 0;
    length = i;
    return true;
}

// A real attribute read from the parser's text; Unknown when the text is not
// plain ASCII, so that the full conversion reads it.
EqvmlRead ReadReal(const char16_t* value, double& out)
{
    char text[64];
    std::size_t length;
    // On Unknown the output stays unset, and callers must not read it.
    if (!NarrowAscii(value, text, length))
        return EqvmlRead::Unknown;
    out = CxmlTranscoder::ToRealAttribute(text, length);
    return EqvmlRead::Taken;
}

// Counts UTF-16 units, not characters, up to the terminating zero.
std::size_t LengthOf(const char16_t* text)
{
    std::size_t length = 0;
    while (text[length])
        ++length;
    return length;
}

} // namespace

// Offers each attribute to raw by its one-letter name and deals with whatever raw did not take.
// The element is returned in all cases: an attribute that cannot be used does not cost the mesh
// its vertex or face, which would shift the indexes of those after it.
template <class E, class Raw>
CxmlElement* CqvmlParser::ReadMeshPart(E* element, const char* tag, const CxmlAttributeList& attributes, Raw raw)
{
    // Looked up once for each instantiation. Each caller passes its own lambda type and one fixed
    // tag, so the kept row is the right one; the tag must be in the table, as the row is used
    // without a null test.
    static const SqvmlTag* const row = CqvmlTagTable::Find(tag);
    for (int i = 0, count = attributes.GetCount(); i < count; ++i) {
        const char16_t* name = attributes.GetRawName(i);
        const char16_t* value = attributes.GetRawValue(i);
        EqvmlRead read = EqvmlRead::Unknown;
        // Just one-letter ASCII names take the direct path. The test of name[0] comes first so
        // that name[1] is not read past the end of an empty name.
        if (name && value && name[0] > 0 && name[0] < 0x80 && name[1] == 0)
            read = raw(*element, static_cast<char>(name[0]), value);
        if (read == EqvmlRead::Taken)
            continue;
        // The string forms are requested only for attributes that raw did not take, so an ordinary
        // vertex needs none.
        const std::string& text = attributes.GetName(i);
        const std::string& valueText = attributes.GetValue(i);
        if (read == EqvmlRead::Unknown) {
            ReadAttributeOf(*this, *row, element, text, valueText);
            continue;
        }
        // The attribute was recognised but its value refused, so its text is kept as a generic
        // attribute and the problem is reported.
        element->AddAttribute(text, valueText);
        if (read == EqvmlRead::NotFinite)
            ReportNotFinite(row->tag, text, valueText);
        else
            ReportDataError("the list \"" + text + "\" of \"" + row->tag + "\" expands past the limit");
    }
    return element;
}

CxmlElement* CqvmlParser::BuildMeshPart(CqvmlMesh& mesh, const std::string& tag, const CxmlAttributeList& attributes)
{
    if (tag == "V")
        return ReadMeshPart(mesh.AddVertex(), "V", attributes,
                            [this](CqvmlVertex& vertex, char name, const char16_t* value) {
                                double number;
                                const EqvmlRead read = ReadReal(value, number);
                                // The value is tested before the name, so a refused number gives
                                // NotFinite under any one-letter name.
                                if (read == EqvmlRead::Taken && !AcceptsReal(number))
                                    return EqvmlRead::NotFinite;
                                // Each branch tests for Taken first because number has no value
                                // otherwise. An unread number or another letter ends as Unknown
                                // and goes to the general reading.
                                if (read == EqvmlRead::Taken && name == 'x')
                                    vertex.SetX(number);
                                else if (read == EqvmlRead::Taken && name == 'y')
                                    vertex.SetY(number);
                                else if (read == EqvmlRead::Taken && name == 'z')
                                    vertex.SetZ(number);
                                else
                                    return EqvmlRead::Unknown;
                                return EqvmlRead::Taken;
                            });
    if (tag == "F")
        return ReadMeshPart(mesh.AddFace(), "F", attributes,
                            [this](CqvmlFace& face, char name, const char16_t* value) {
                                // The face gets the whole text with its length rather than a
                                // 64-byte copy, so long lists pass through here as well.
                                return face.ReadAttribute(name, value, LengthOf(value), *this);
                            });
    if (tag == "N")
        return ReadMeshPart(mesh.AddNormal(), "N", attributes,
                            [this](CqvmlNormal& normal, char name, const char16_t* value) {
                                double number;
                                const EqvmlRead read = ReadReal(value, number);
                                // The same rule as for a vertex: a refused number leaves the
                                // component untouched.
                                if (read == EqvmlRead::Taken && !AcceptsReal(number))
                                    return EqvmlRead::NotFinite;
                                if (read == EqvmlRead::Taken && name == 'x')
                                    normal.SetX(number);
                                else if (read == EqvmlRead::Taken && name == 'y')
                                    normal.SetY(number);
                                else if (read == EqvmlRead::Taken && name == 'z')
                                    normal.SetZ(number);
                                else
                                    return EqvmlRead::Unknown;
                                return EqvmlRead::Taken;
                            });
    if (tag == "TC")
        return ReadMeshPart(mesh.AddTextureCoordinate(), "TC", attributes,
                            [this](CqvmlTextureCoordinate& coordinate, char name, const char16_t* value) {
                                double number;
                                const EqvmlRead read = ReadReal(value, number);
                                if (read == EqvmlRead::Taken && !AcceptsReal(number))
                                    return EqvmlRead::NotFinite;
                                // Just "u" and "v" are handled here; another letter is Unknown
                                // even when its number was read.
                                if (read == EqvmlRead::Taken && name == 'u')
                                    coordinate.SetU(number);
                                else if (read == EqvmlRead::Taken && name == 'v')
                                    coordinate.SetV(number);
                                else
                                    return EqvmlRead::Unknown;
                                return EqvmlRead::Taken;
                            });
    // Null means that the tag is no mesh part and nothing was added to the mesh; the caller then
    // turns to the tag table.
    return nullptr;
}

CxmlElement* CqvmlParser::CreateElement(CxmlElement* parsed, CxmlElement* parent)
{
    const SqvmlTag* row = CqvmlTagTable::Find(parsed->GetName());
    // A tag without a row, or with a row that has no builder, is left to the base parser.
    if (!row || !row->build)
        return CxmlParser::CreateElement(parsed, parent);
    // The PairsOf object is a temporary that ends with this statement, so a builder must copy what
    // it wants to keep.
    return row->build(*this, *row, PairsOf(*parsed), parent);
}

bool CqvmlParser::CreateTypedElement(const std::string& tag, const CxmlAttributeList& attributes,
                                     CxmlElement* parent, CxmlElement*& result)
{
    // A mesh's own tag is its kind's shared one, unless it was renamed.
    if (parent && tag.size() <= 2 && &parent->GetName() == xmlConstantTag<"MESH">())
        if (auto* mesh = xmlCast<CqvmlMesh>(parent))
            if ((result = BuildMeshPart(*mesh, tag, attributes)))
                return true;
    const SqvmlTag* row = CqvmlTagTable::Find(tag);
    // False tells the caller that no typed element was made; result is then not to be used.
    if (!row || !row->build)
        return false;
    result = row->build(*this, *row, attributes, parent);
    return true;
}
