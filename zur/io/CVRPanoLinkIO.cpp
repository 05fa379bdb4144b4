/*
 * Turns one panorama link into a run of text values and back. Both methods go through the same
 * fields in the same order, and nothing in the text names a field, so a change to one method needs
 * the same change in the other. Each throws before it touches the link when its own stream is
 * null.
 */
#include "zur/io/CVRPanoLinkIO.h"

#include <stdexcept>

#include "zur/streams/CPlxTextReader.h"
#include "zur/streams/CPlxTextWriter.h"
#include "zur/records/CPlxVRPanoLink.h"

namespace AvZur {

namespace {

// A letter is read back as the first character of a word, so anything else
// is written as the default letter.
char WordLetter(char letter)
{
    // Plain ASCII ranges, so the result does not depend on the locale: 'S' stays 'S', while '3', a
    // space or a zero byte becomes 'N'.
    const bool ok = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    return ok ? letter : 'N';
}

} // namespace

void CVRPanoLinkIO::write(CPlxVRPanoLink& link, int mode)
{
    if (!m_writer)
        throw std::runtime_error("Error in CVRPanoLinkIO::write()!");
    CPlxTextWriter& out = *m_writer;
    // Any other mode starts directly with the flag. read() never looks for the key, so it must
    // already be consumed by then.
    if (mode == 1)
        out.writeString("\n-link ");
    out.writeInt(link.m_flag ? 1 : 0);
    out.writeInt(link.m_numberA);
    out.writeInt(link.m_numberB);
    out.writePoint(link.m_pointA.x, link.m_pointA.y, link.m_pointA.z);
    out.writePoint(link.m_pointB.x, link.m_pointB.y, link.m_pointB.z);
    // Builds a zero-ended string such as "N S "; the last space keeps the second letter apart from
    // the number after it.
    const char letters[] = {WordLetter(link.m_letterA), ' ', WordLetter(link.m_letterB), ' ', 0};
    out.writeString(letters);
    out.writeDouble(link.m_u1);
    out.writeDouble(link.m_u2);
    out.writeDouble(link.m_v1);
    out.writeDouble(link.m_v2);
    for (const auto& pair : link.m_tableA)
        out.writeDouble(pair[0]), out.writeDouble(pair[1]);
    for (const auto& pair : link.m_tableB)
        out.writeDouble(pair[0]), out.writeDouble(pair[1]);
}

void CVRPanoLinkIO::read(CPlxVRPanoLink& link, int /*mode*/)
{
    if (!m_reader)
        throw std::runtime_error("Error in CVRPanoLinkIO::read()!");
    CPlxTextReader& in = *m_reader;
    link.m_flag = in.readInt() != 0;
    link.m_numberA = in.readInt();
    link.m_numberB = in.readInt();
    link.m_pointA = in.readPoint();
    link.m_pointB = in.readPoint();
    link.m_letterA = in.readWord().c_str()[0];
    link.m_letterB = in.readWord().c_str()[0];
    link.m_u1 = in.readDouble();
    link.m_u2 = in.readDouble();
    link.m_v1 = in.readDouble();
    link.m_v2 = in.readDouble();
    // The comma operator fixes the order of the two reads and keeps both inside the unbraced loop.
    for (auto& pair : link.m_tableA)
        pair[0] = in.readDouble(), pair[1] = in.readDouble();
    for (auto& pair : link.m_tableB)
        pair[0] = in.readDouble(), pair[1] = in.readDouble();
}

} // namespace AvZur
