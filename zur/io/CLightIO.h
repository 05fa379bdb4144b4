// Reads and writes one light record: a "#Light" header with the name, the
// position and colour, the target and cone of a light that has one, then
// flag letters with their values up to "E".
#pragma once

namespace AvZur {

class CLight;
class CPlxTextReader;
class CPlxTextWriter;

class CLightIO {
public:
    CLightIO(CPlxTextReader* reader, CPlxTextWriter* writer) : m_reader(reader), m_writer(writer) {}

    // A new light read from the next record; the caller owns it.
    CLight* read(int version);
    // The record of a version-3 database has no "W", "D", "Z" or "G" group.
    void write(CLight& light, int version);

private:
    CPlxTextReader* m_reader;
    CPlxTextWriter* m_writer;
};

} // namespace AvZur
