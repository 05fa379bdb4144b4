// Prints a document as XML text in ISO-8859-1, and the typed attribute writers
// with which element classes print their attributes.
#pragma once

#include "qvml/xml/CxmlAttribute.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <span>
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

// The fixed text of a childless element (tabs, tag, attribute names, quotes)
// laid out once for a run of elements of one kind, such as a mesh's vertices
// or faces: each element then takes its values and a few copies of a fixed
// size. Laid out again by the writers whenever the depth differs.
class CxmlFlatLayout
{
public:
    // The tag and the names are copied.
    CxmlFlatLayout(std::string_view tag, std::initializer_list<std::string_view> names);

private:
    friend class CxmlFormatter;
    static constexpr std::size_t kMost = 4;   // attributes laid out
    static constexpr std::size_t kPiece = 32; // bytes of each piece, copied whole

    std::string m_tag;
    std::vector<std::string> m_names;
    std::size_t m_count = 0;
    // The depth the pieces were laid out for, and whether they hold the
    // text there; else the element goes the usual way.
    int m_depth = -1;
    bool m_laid = false;
    // Piece i comes before value i, piece m_count after the last value.
    char m_pieces[kMost + 1][kPiece] = {};
    unsigned char m_lengths[kMost + 1] = {};
};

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
    // The same for the layout's element: one list, or one real of the given
    // scale, for each of its names in turn.
    void WriteIndexListElement(CxmlFlatLayout& layout, const std::span<const int>* lists);
    void WriteRealElement(CxmlFlatLayout& layout, const double* values, unsigned int scale);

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
    template <class Value, class RoomOf, class PutValue>
    bool PutLaidOutElement(CxmlFlatLayout& layout, const Value* values, RoomOf room, PutValue put);
    // A real attribute's value of that scale into the element's text.
    auto RealValue(unsigned int scale);
    void LayOut(CxmlFlatLayout& layout) const;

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
