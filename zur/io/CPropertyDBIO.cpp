/*
 * Moves one property between its object and its database record. The head (flags, two reals, URL
 * and name) is handled here, and the tree below it is passed to CTCENodeIO on the same stream, so
 * the head must be used up exactly before the tree is read. Writing has one form; reading first
 * looks at four characters to tell that form from two older ones.
 */
#include "zur/io/CPropertyDBIO.h"

#include <stdexcept>
#include <string>

#include "zur/materials/CPlxProperty.h"
#include "zur/streams/CPlxTextReader.h"
#include "zur/streams/CPlxTextWriter.h"
#include "zur/io/CTCENodeIO.h"
#include "zur/base/zurPaths.h"

namespace AvZur {

void CPropertyDBIO::write(CPlxProperty& property, int version)
{
    if (!m_writer)
        throw std::runtime_error("Error in CPropertyDBIO::write()!");
    CPlxTextWriter& out = *m_writer;
    // The bits for B and C are inverted: they are set when the option is off. With A and B on and
    // C off the value is 0x20 | 0x100 = 288; with all three on it is 32.
    const int flags = (property.getOptionA() ? 0x20 : 0) | (property.getOptionB() ? 0 : 0x80) |
                      (property.getOptionC() ? 0 : 0x100);
    out.writeString("##-X ");
    out.writeInt(flags);
    out.writeDouble(property.getValue1());
    out.writeDouble(property.getValue2());
    out.writeString("\n##-S ");
    out.writeQuoted(property.getURL());
    out.writeString("\n# ");
    out.writeQuoted(property.getName());
    out.writeString("\n");
    // writeChild() throws on a null node, so a property without a tree is given a colour first.
    // This changes the property itself, not only the text.
    if (!property.child())
        property.setColorA(CPlxColor{{0, 100, 100, 100}});
    CTCENodeIO(nullptr, m_writer, version).writeChild(property.child(), 0);
}

void CPropertyDBIO::read(CPlxProperty& property, int version)
{
    if (!m_reader)
        throw std::runtime_error("Error in CPropertyDBIO::read()!");
    CPlxTextReader& in = *m_reader;
    // The "#" goes back so that it is the first of the four characters examined next.
    if (in.skipTo('#') == '#')
        in.unreadChar();
    // got counts the characters really read, since the end of the input gives negative values.
    // Skipping back by got therefore returns exactly to the first "#".
    int header[4];
    int got = 0;
    for (int& c : header) {
        c = in.readChar();
        got += c >= 0;
    }
    enum { eNone, eCurrent, eOld, eNameOnly } form = eNone;
    if (header[0] == '#' && header[1] == '#' && header[2] == '-' && (header[3] == 'P' || header[3] == 'X')) {
        const int flags = in.readInt();
        property.setOptionA((flags & 0x20) != 0);
        property.setOptionB((flags & 0x80) == 0);
        property.setOptionC((flags & 0x100) == 0);
        // Both stored as read.
        const double value1 = in.readDouble();
        const double value2 = in.readDouble();
        property.storeValues(value1, value2);
        form = header[3] == 'X' ? eCurrent : eOld;
    } else if (header[0] == '#' && header[1] == '#' && header[2] == '-' && header[3] == 'S') {
        // Only the whole "##-S" marks the older record: a name-only record's
        // name may begin with an S.
        in.skip(-got);
        form = eOld;
    } else if (header[1] == '"' || header[2] == '"') {
        // A quote right after the "#", or after one character more, means that this line is
        // already the name line, so it is read again from its start.
        in.skip(-got);
        form = eNameOnly;
    }
    std::string text;
    if (form == eCurrent || form == eOld) {
        in.skipTo('#');
        in.skipTo('S');
        in.readString(text);
        if (form == eCurrent)
            property.setURL(text.c_str());
        else
            property.setURL(text.empty() ? "" : pathToFileUrl(text).c_str());
    }
    if (form != eNone) {
        in.skipTo('#');
        in.readString(text);
        property.setName(form == eCurrent ? text.c_str() : ConvertToUtf8(text).c_str());
    }
    // The flags, URL and name are already replaced when the tree is read, so a throw in
    // readChild() leaves the new head with the tree the property had before.
    property.node()->SetChild(CTCENodeIO(m_reader, nullptr, version).readChild(property.node()));
}

} // namespace AvZur
