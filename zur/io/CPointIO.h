// Reads or writes one point as three reals.
#pragma once

#include "zur/base/Vector3D.h"

namespace AvZur {

class CPlxTextReader;
class CPlxTextWriter;

class CPointIO {
public:
    // One of the two may be null; neither is owned.
    CPointIO(CPlxTextReader* reader, CPlxTextWriter* writer) : m_reader(reader), m_writer(writer) {}

    // "Error in CPointIO::read()!" without a reader.
    void read(Vector3D& point);
    // "Error in CPointIO::write()!" without a writer.
    void write(const Vector3D& point);
    // The format code is accepted and not used.
    void read(Vector3D& point, int /*format*/) { read(point); }
    void write(const Vector3D& point, int /*format*/) { write(point); }

private:
    CPlxTextReader* m_reader;
    CPlxTextWriter* m_writer;
};

} // namespace AvZur
