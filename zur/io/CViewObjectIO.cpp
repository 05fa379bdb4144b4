/*
 * Stores a view object as a keyed line of positional values and fills one from such values. The
 * order of the calls is the format: read() repeats the sequence of write() from the name onward,
 * so a field added to one must be added at the same place in the other. A null stream makes the
 * method that needs it throw.
 */
#include "zur/io/CViewObjectIO.h"

#include <stdexcept>
#include <string>

#include "zur/streams/CPlxTextReader.h"
#include "zur/streams/CPlxTextWriter.h"
#include "zur/records/CPlxViewObject.h"

namespace AvZur {

void CViewObjectIO::write(CPlxViewObject& object, int /*mode*/)
{
    if (!m_writer)
        throw std::runtime_error("Error in CViewObjectIO::write()!");
    CPlxTextWriter& out = *m_writer;
    // The key is written here in every mode, but read() starts at the name, so its caller must
    // have consumed the key.
    out.writeString("\n-view_object U");
    out.writeQuoted(object.m_name);
    out.writeString(" ");
    out.writeInt(object.m_countA);
    out.writePoint(object.m_point.x, object.m_point.y, object.m_point.z);
    out.writeDouble(object.m_lengthD);
    out.writeDouble(object.m_angleA);
    out.writeInt(object.m_rangeH);
    out.writeInt(object.m_rangeV);
    out.writeInt(object.m_countH);
    out.writeInt(object.m_countV);
    out.writeInt(object.m_valueE);
    out.writeInt(object.m_valueF);
    out.writeDouble(object.m_angleH);
    out.writeDouble(object.m_angleV);
    out.writeInt(object.m_valueG);
}

void CViewObjectIO::read(CPlxViewObject& object, int /*mode*/)
{
    if (!m_reader)
        throw std::runtime_error("Error in CViewObjectIO::read()!");
    CPlxTextReader& in = *m_reader;
    std::string name;
    in.readStringUtf8(name);
    // The name alone goes through a setter; the other fields are assigned directly.
    object.setName(name.c_str());
    object.m_countA = in.readInt();
    object.m_point = in.readPoint();
    object.m_lengthD = in.readDouble();
    object.m_angleA = in.readDouble();
    object.m_rangeH = in.readInt();
    object.m_rangeV = in.readInt();
    object.m_countH = in.readInt();
    object.m_countV = in.readInt();
    object.m_valueE = in.readInt();
    object.m_valueF = in.readInt();
    object.m_angleH = in.readDouble();
    object.m_angleV = in.readDouble();
    object.m_valueG = in.readInt();
}

} // namespace AvZur
