// Writes and reads one "-acam" entry of the options text.
#pragma once

namespace AvZur {

class CCamera;
class CPlxTextReader;
class CPlxTextWriter;

class CCameraIO {
public:
    CCameraIO(CPlxTextReader* reader, CPlxTextWriter* writer) : m_reader(reader), m_writer(writer) {}

    // With flag 1 the entry begins with its "-acam" key.
    void write(CCamera& camera, int flag);
    // Version 2 keeps every field; version 1 entries carry the same tokens,
    // of which the name, the first four vectors and the flags are kept.
    void read(CCamera& camera, int version);

private:
    CPlxTextReader* m_reader;
    CPlxTextWriter* m_writer;
    int m_value = 0;
    bool m_flag = false;
};

} // namespace AvZur
