/*
 * Carries a camera between its object and one text entry: a name, five vectors, two integers and
 * four reals. The values have no labels, so the order in write() and read() is the format itself.
 * Writing has one form, while reading takes a version that decides which of the values are kept.
 */
#include "zur/io/CCameraIO.h"

#include <stdexcept>
#include <string>

#include "zur/records/CCamera.h"
#include "zur/streams/CPlxTextReader.h"
#include "zur/streams/CPlxTextWriter.h"

namespace AvZur {

namespace {

void WriteVector(CPlxTextWriter& out, const Vector3D& v) { out.writePoint(v.x, v.y, v.z); }

} // namespace

void CCameraIO::write(CCamera& camera, int flag)
{
    if (!m_writer)
        throw std::runtime_error("Writer not provided in CCameraIO!");
    CPlxTextWriter& out = *m_writer;
    out.writeString("\n");
    if (flag == 1)
        out.writeString("-acam ");
    out.writeString("U");
    out.writeQuoted(camera.getName());
    out.writeString(" ");
    WriteVector(out, camera.m_position);
    WriteVector(out, camera.m_target);
    WriteVector(out, camera.m_third);
    WriteVector(out, camera.m_fourth);
    WriteVector(out, camera.m_fifth);
    out.writeInt(camera.m_flags);
    out.writeInt(camera.m_integer);
    out.writeDouble(camera.m_valueA);
    out.writeDouble(camera.m_angle);
    out.writeDouble(camera.m_focal);
    out.writeDouble(camera.m_valueB);
}

void CCameraIO::read(CCamera& camera, int version)
{
    if (!m_reader)
        throw std::runtime_error("No reader provided in CCameraIO!");
    CPlxTextReader& in = *m_reader;
    std::string name;
    in.readStringUtf8(name);
    camera.setName(name.c_str());
    camera.m_position = in.readPoint();
    camera.m_target = in.readPoint();
    camera.m_third = in.readPoint();
    camera.m_fourth = in.readPoint();
    // The version is looked at only after the name and four vectors are stored, so a wrong one
    // throws with the camera partly replaced.
    if (version != 1 && version != 2)
        throw std::runtime_error("Wrong format in CCameraIO!");
    // Both versions have this vector in the text. It is read even when it is not kept, or its
    // first number would be taken for the flags.
    const Vector3D fifth = in.readPoint();
    if (version == 2)
        camera.m_fifth = fifth;
    camera.getCameraData()->setFlags(in.readInt());
    if (version == 2) {
        camera.m_integer = in.readInt();
        camera.m_valueA = in.readDouble();
        camera.setAngle(in.readDouble());
        camera.setFocal(in.readDouble());
        camera.m_valueB = in.readDouble();
    } else {
        (void)in.readInt();
        // Together with the integer before it, this loop uses up the same five values that version
        // 2 stores, which leaves the reader at the end of the entry.
        for (int i = 0; i < 4; ++i)
            (void)in.readDouble();
    }
}

} // namespace AvZur
