// Writes and reads one "-link" record of the options text.
#pragma once

namespace AvZur {

class CPlxTextReader;
class CPlxTextWriter;
class CPlxVRPanoLink;

class CVRPanoLinkIO {
public:
    CVRPanoLinkIO(CPlxTextReader* reader, CPlxTextWriter* writer) : m_reader(reader), m_writer(writer) {}

    // With mode 1 the record begins with its "-link" key.
    void write(CPlxVRPanoLink& link, int mode);
    // The fields are stored as read, without the setters' ranges.
    void read(CPlxVRPanoLink& link, int mode);

private:
    CPlxTextReader* m_reader;
    CPlxTextWriter* m_writer;
};

} // namespace AvZur
