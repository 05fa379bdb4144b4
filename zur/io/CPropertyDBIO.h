// Reads and writes one property record of the materials database: a flags
// line, the URL line, the name line, then the node records of its tree.
#pragma once

namespace AvZur {

class CPlxProperty;
class CPlxTextReader;
class CPlxTextWriter;

class CPropertyDBIO {
public:
    CPropertyDBIO(CPlxTextReader* reader, CPlxTextWriter* writer) : m_reader(reader), m_writer(writer) {}

    // Fills an existing property; a tree that fails to read is not attached.
    void read(CPlxProperty& property, int version);
    void write(CPlxProperty& property, int version);

private:
    CPlxTextReader* m_reader;
    CPlxTextWriter* m_writer;
};

} // namespace AvZur
