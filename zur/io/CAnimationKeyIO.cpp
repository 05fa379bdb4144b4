/*
 * Turns an animation key into twelve plain numbers and one vector, and back again. Nothing in the
 * text names a value, so write() and read() agree only through their order: a field added, dropped
 * or moved in one has to change in the same way in the other. Each direction uses just its own
 * stream and throws when that one is null.
 */
#include "zur/io/CAnimationKeyIO.h"

#include <stdexcept>

#include "zur/records/CAnimationKey.h"
#include "zur/streams/CPlxTextReader.h"
#include "zur/streams/CPlxTextWriter.h"

namespace AvZur {

void CAnimationKeyIO::write(CAnimationKey& key, int /*mode*/)
{
    if (!m_writer)
        throw std::runtime_error("No writer provided!");
    CPlxTextWriter& out = *m_writer;
    out.writeDouble(key.m_angleA);
    out.writeDouble(key.m_angleB);
    out.writeInt(key.m_integerA);
    out.writeInt(key.m_integerB);
    out.writeInt(key.m_integerC);
    out.writeDouble(key.m_realA);
    out.writeDouble(key.m_realB);
    out.writeDouble(key.m_factorA);
    out.writeInt(key.m_countA);
    out.writeDouble(key.m_factorB);
    out.writeInt(key.m_countB);
    out.writeDouble(key.m_factorC);
    out.writePoint(key.m_vector.x, key.m_vector.y, key.m_vector.z);
}

void CAnimationKeyIO::read(CAnimationKey& key, int /*format*/)
{
    if (!m_reader)
        throw std::runtime_error("No reader provided in TObjectMgrIO!");
    CPlxTextReader& in = *m_reader;
    // The key is filled in place, so if a read throws midway, the fields before it are already
    // replaced.
    key.m_angleA = in.readDouble();
    key.m_angleB = in.readDouble();
    key.m_integerA = in.readInt();
    key.m_integerB = in.readInt();
    key.m_integerC = in.readInt();
    key.m_realA = in.readDouble();
    key.m_realB = in.readDouble();
    key.m_factorA = in.readDouble();
    key.m_countA = in.readInt();
    key.m_factorB = in.readDouble();
    key.m_countB = in.readInt();
    key.m_factorC = in.readDouble();
    key.m_vector = in.readPoint();
}

} // namespace AvZur
