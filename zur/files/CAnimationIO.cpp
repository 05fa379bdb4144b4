/*
 * Moves one animation sequence between memory and a flat run of tokens: name, flags, settings,
 * path points, then keys. The tokens carry no field names, so the order of the calls in write and
 * read is the format itself, and a change to one needs the same change in the other. Keys go
 * through their own reader and writer on the same stream.
 */
#include "zur/files/CAnimationIO.h"

#include <stdexcept>
#include <string>

#include "zur/io/CAnimationKeyIO.h"
#include "zur/records/CAnimationSequence.h"
#include "zur/streams/CPlxTextReader.h"
#include "zur/streams/CPlxTextWriter.h"
#include "zur/files/TObjectMgrIO.h"

namespace AvZur {

void CAnimationIO::write(CAnimationSequence& sequence, int mode)
{
    if (!m_writer)
        throw std::runtime_error("No writer provided!");
    // Checked before the first output, so a refused sequence leaves no half record in the text.
    CPathPointList& path = sequence.PathPoints();
    // The record counts its points minus two; fewer would not read back.
    if (path.GetCount() < 2)
        throw std::runtime_error("Animation sequence needs at least two path points");
    CPlxTextWriter& out = *m_writer;
    out.writeString("\n");
    if (mode == 1)
        out.writeString("-anim ");
    // The U stands directly before the quoted name; read takes both back in its one readStringUtf8
    // call.
    out.writeString("U");
    out.writeQuoted(sequence.getName());
    out.writeString(" ");
    // Two flags share one integer: A adds 1 and B adds 2, so B alone gives 2. This is why read
    // accepts only 0 to 3.
    out.writeInt((sequence.getFlagA() ? 1 : 0) + (sequence.getFlagB() ? 2 : 0));
    out.writeDouble(sequence.getDuration());
    out.writeInt(sequence.getNbXImage());
    out.writeInt(sequence.getFlagC() ? 1 : 0);
    out.writeDouble(sequence.getValueD());
    out.writeInt(sequence.getFlagE() ? 1 : 0);
    // Five path points are written as the count 3, followed by all five points.
    out.writeInt(path.GetCount() - 2);
    for (int i = 0; i < path.GetCount(); ++i) {
        const Vector3D& p = *path.getZurObject(i);
        out.writePoint(p.x, p.y, p.z);
    }
    CAnimationKeyList& keys = sequence.Keys();
    out.writeInt(keys.GetCount());
    CAnimationKeyIO keyIO(nullptr, m_writer);
    for (int i = 0; i < keys.GetCount(); ++i)
        keyIO.write(*keys.getZurObject(i), mode);
}

void CAnimationIO::read(CAnimationSequence& sequence, int format)
{
    if (!m_reader)
        throw std::runtime_error("No reader provided in CAnimationIO!");
    CPlxTextReader& in = *m_reader;
    std::string name;
    in.readStringUtf8(name);
    sequence.setName(name.c_str());
    // The range is checked before the flags are set, but the name is already stored by then. A
    // throw anywhere in this method leaves the sequence partly filled, and the caller has to
    // discard it.
    const int flag = in.readInt();
    if (flag < 0 || flag > 3)
        throw std::runtime_error("Wrong animation flag!");
    sequence.setFlagA((flag & 1) != 0);
    sequence.setFlagB((flag & 2) != 0);
    sequence.setDuration(in.readDouble());
    sequence.setNbXImage(in.readInt());
    sequence.setFlagC(in.readInt() != 0);
    sequence.setValueD(in.readDouble());
    sequence.setFlagE(in.readInt() != 0);
    const int count = in.readToken().toInt();
    CPathPointList& path = sequence.PathPoints();
    // Each point is read before it is made, so a count larger than the text
    // ends at the text's end, not in a huge allocation.
    for (int i = 0; i < count; ++i) {
        const Vector3D point = in.readPoint();
        Vector3D* stored = path.newZurObject(-1);
        if (!stored)
            throw std::runtime_error("No memory availiable");
        *stored = point;
    }
    // The two points that the count leaves out. They are read even when the count is zero or
    // negative.
    for (int i = 0; i < 2; ++i) {
        Vector3D* stored = path.newZurObject(-1);
        if (!stored)
            throw std::runtime_error("No memory availiable");
        *stored = in.readPoint();
    }
    TObjectMgrIO<CAnimationKey>(m_reader, nullptr).read(sequence.Keys(), format);
}

} // namespace AvZur
