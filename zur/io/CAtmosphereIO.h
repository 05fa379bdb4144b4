// Writes the atmosphere section of the options text.
#pragma once

namespace AvZur {

class CAtmosphere;
class CPlxTextReader;
class CPlxTextWriter;

class CAtmosphereIO {
public:
    CAtmosphereIO(CPlxTextReader* reader, CPlxTextWriter* writer) : m_reader(reader), m_writer(writer) {}

    // With flag 1 the section begins with its "-atm_on" key.
    void write(CAtmosphere& atmosphere, int flag);

private:
    CPlxTextReader* m_reader;
    CPlxTextWriter* m_writer;
    int m_value = 0;
    bool m_flag = false;
};

} // namespace AvZur
