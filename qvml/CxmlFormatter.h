// Prints a document as XML text in ISO-8859-1, and the typed attribute writers
// with which element classes print their attributes.
#pragma once

#include "qvml/CxmlAttribute.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class CxmlDocument;
class CxmlElement;

// One attribute of an element written straight from its values.
struct SxmlIndexList {
    std::string_view name;
    const int* values;
    std::size_t count;
};
struct SxmlRealValue {
    std::string_view name;
    double value;
    unsigned int scale;
};
template <class>
class TqvmlAttributeTable;
enum class ExmlEscape;

class CxmlFormatter
{
public:
    CxmlFormatter(std::ostream& stream, bool indent);
    CxmlFormatter(const CxmlFormatter&) = delete;
    CxmlFormatter& operator=(const CxmlFormatter&) = delete;
    virtual ~CxmlFormatter();

    void Write(const CxmlDocument& document);
    void WriteElement(const CxmlElement& element);

    void WriteAttribute(const std::string& name, const std::string& value);
    void WriteAttribute(const std::string& name, const char* value);
    void WriteAttribute(const std::string& name, int value);
    void WriteAttribute(const std::string& name, unsigned int value);
    // Rounded to 1/scale first unless the scale is 0, then printed in the shortest
    // form that reads back as the same double.
    void WriteAttribute(const std::string& name, double value, unsigned int scale);
    void WriteAttribute(const std::string& name, bool value);
    void WriteAttribute(const CxmlAttribute& attribute);
    void WriteIndexList(const std::string& name, const std::vector<int>& values, bool compact);
    void WriteIndexList(const std::string& name, const int* values, std::size_t count, bool compact);
    void WriteIndexList(const char* name, const int* values, std::size_t count, bool compact)
    {
        PutIndexList(name, values, count, compact);
    }

    // An element with typed attributes and no children written straight from
    // its values, with no element object, as WriteElement writes one:
    // BeginEmptyElement, its attributes in order, EndEmptyElement. For
    // streamed children (CxmlStreamedChildren).
    void BeginEmptyElement(std::string_view tag);
    void EndEmptyElement();
    void WriteRealAttribute(std::string_view name, double value, unsigned int scale)
    {
        PutRealAttribute(name, value, scale);
    }
    void WriteUnsignedAttribute(std::string_view name, unsigned int value)
    {
        PutUnsignedAttribute(name, value);
    }
    // The same for a whole element of plain index lists or of reals, in one
    // piece: the bulk of a mesh.
    void WriteIndexListElement(std::string_view tag, const SxmlIndexList* lists, std::size_t count);
    void WriteRealElement(std::string_view tag, const SxmlRealValue* values, std::size_t count);

    int GetDepth() const { return m_depth; }
    // True once some text could not be written so that it reads back the same;
    // Write(document) then also sets the stream's fail bit.
    bool HasFailed() const { return m_failed; }
    // Writes the text unchanged: no escapes, no line end.
    void WriteRaw(const std::string& text);
    // Character data of an element: '<' and '&' escaped, other characters as they stand.
    void WriteCharacterData(const std::string& text);

    // The printed form of a real attribute value.
    static std::string FormatReal(double value, unsigned int scale);

private:
    class Scope;
    // The attribute writers, for the typed attribute tables too (their names
    // are C strings).
    template <class>
    friend class TqvmlAttributeTable;
    void PutTextAttribute(std::string_view name, std::string_view value);
    void PutIntAttribute(std::string_view name, int value);
    void PutUnsignedAttribute(std::string_view name, unsigned int value);
    void PutRealAttribute(std::string_view name, double value, unsigned int scale);
    void PutBoolAttribute(std::string_view name, bool value);
    void PutIndexList(std::string_view name, const int* values, std::size_t count, bool compact);
    template <class Item, class RoomOf, class Value, class Slow>
    void PutFlatElement(std::string_view tag, const Item* items, std::size_t count, RoomOf room, Value value,
                        Slow slow);

    static constexpr std::size_t kBufferSize = 1 << 16;
    // Room for count more bytes at the end of the buffer, which is handed to
    // the stream first when it lacks the room.
    char* Room(std::size_t count)
    {
        if (m_capacity - m_used < count)
            MakeRoom(count);
        return m_data.get() + m_used;
    }
    void MakeRoom(std::size_t count);
    void Put(const char* text, std::size_t count)
    {
        std::memcpy(Room(count), text, count);
        m_used += count;
    }
    void Put(std::string_view text) { Put(text.data(), text.size()); }
    void Put(char c)
    {
        *Room(1) = c;
        ++m_used;
    }
    // Text in the document's encoding; plain text goes across as it stands.
    void PutText(std::string_view text, ExmlEscape kind);
    template <class T>
    void PutNumber(T value);
    void PutTabs();
    void LineEnd();
    void PutName(std::string_view name);
    void BeginAttribute(std::string_view name);
    void Drain();
    void WriteElementBody(const CxmlElement& element);
    void CloseRun();

    std::ostream& m_stream;
    bool m_indent;
    int m_depth = 0;
    std::uint32_t m_runStart = 0;
    std::uint32_t m_runEnd = 0;
    bool m_firstValue = true;
    bool m_compact = false;
    int m_nesting = 0;
    bool m_failed = false;
    // Output not yet handed to the stream.
    std::unique_ptr<char[]> m_data;
    std::size_t m_used = 0;
    std::size_t m_capacity = 0;
    std::string m_scratch; // text that needs escaping or recoding
};

// A line feed and the tabs of the writer's nesting level: where element text
// that is laid out in lines starts each line.
std::string xmlLineStart(const CxmlFormatter& formatter);

// Writes the document with indentation on; answers the stream.
std::ostream& WriteXmlDocument(std::ostream& stream, const CxmlDocument& document);
