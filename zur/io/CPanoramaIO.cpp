/*
 * Carries a panorama between its object and one text record: a name, two points, an integer, three
 * reals and a last integer. The order alone tells the values apart, so both methods have to change
 * together. Each method needs only its own stream and throws without it.
 */
#include "zur/io/CPanoramaIO.h"

#include <stdexcept>
#include <string>

#include "zur/records/CPlxPanorama.h"
#include "zur/streams/CPlxTextReader.h"
#include "zur/streams/CPlxTextWriter.h"

namespace AvZur {

void CPanoramaIO::write(CPlxPanorama& panorama, int mode)
{
    if (!m_writer)
        throw std::runtime_error("Error in CPanoramaIO::write()!");
    CPlxTextWriter& out = *m_writer;
    out.writeString("\n");
    // The mode decides on the key alone; the line break and the fields are written in either case.
    if (mode == 1)
        out.writeString("-pano ");
    out.writeString("U");
    out.writeQuoted(panorama.m_name);
    out.writeString(" ");
    out.writePoint(panorama.m_pointA.x, panorama.m_pointA.y, panorama.m_pointA.z);
    out.writePoint(panorama.m_pointB.x, panorama.m_pointB.y, panorama.m_pointB.z);
    out.writeInt(panorama.m_valueL);
    out.writeDouble(panorama.m_angleA);
    out.writeDouble(panorama.m_valueP);
    out.writeDouble(panorama.m_valueQ);
    out.writeInt(panorama.m_valueR);
}

void CPanoramaIO::read(CPlxPanorama& panorama, int /*mode*/)
{
    if (!m_reader)
        throw std::runtime_error("Error in CPanoramaIO::read()!");
    CPlxTextReader& in = *m_reader;
    std::string name;
    in.readStringUtf8(name);
    // From here on the panorama is changed value by value, so a read that throws later leaves it
    // partly replaced.
    panorama.setName(name.c_str());
    panorama.m_pointA = in.readPoint();
    panorama.m_pointB = in.readPoint();
    panorama.setValueL(in.readInt());
    panorama.m_angleA = in.readDouble();
    panorama.m_valueP = in.readDouble();
    panorama.m_valueQ = in.readDouble();
    panorama.m_valueR = in.readInt();
}

} // namespace AvZur
