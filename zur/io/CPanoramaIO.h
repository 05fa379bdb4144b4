// Writes and reads one "-pano" record of the options text.
#pragma once

namespace AvZur {

class CPlxPanorama;
class CPlxTextReader;
class CPlxTextWriter;

class CPanoramaIO {
public:
    CPanoramaIO(CPlxTextReader* reader, CPlxTextWriter* writer) : m_reader(reader), m_writer(writer) {}

    // With mode 1 the record begins with its "-pano" key.
    void write(CPlxPanorama& panorama, int mode);
    // The fields are stored as read, without the setters' ranges.
    void read(CPlxPanorama& panorama, int mode);

private:
    CPlxTextReader* m_reader;
    CPlxTextWriter* m_writer;
};

} // namespace AvZur
