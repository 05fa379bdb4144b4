// Writes the background section of the options text.
#pragma once

namespace AvZur {

class CBackground;
class CPlxTextReader;
class CPlxTextWriter;

class CBackgroundIO {
public:
    CBackgroundIO(CPlxTextReader* reader, CPlxTextWriter* writer) : m_reader(reader), m_writer(writer) {}

    // The flag is not used.
    void write(CBackground& background, int flag);

private:
    CPlxTextReader* m_reader;
    CPlxTextWriter* m_writer;
    int m_value = 0;
    bool m_flag = false;
};

} // namespace AvZur
