#include "zur/io/CPointIO.h"

#include <stdexcept>

#include "zur/streams/CPlxTextReader.h"
#include "zur/streams/CPlxTextWriter.h"

namespace AvZur {

void CPointIO::read(Vector3D& point)
{
    if (!m_reader)
        throw std::runtime_error("Error in CPointIO::read()!");
    // Each coordinate is stored as it is read: a failure leaves what came before.
    point.x = m_reader->readDouble();
    point.y = m_reader->readDouble();
    point.z = m_reader->readDouble();
}

void CPointIO::write(const Vector3D& point)
{
    if (!m_writer)
        throw std::runtime_error("Error in CPointIO::write()!");
    m_writer->writePoint(point.x, point.y, point.z);
}

} // namespace AvZur
