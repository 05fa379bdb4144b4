// Writes and reads the text form of one animation key.
#pragma once

namespace AvZur {

class CAnimationKey;
class CPlxTextReader;
class CPlxTextWriter;

class CAnimationKeyIO {
public:
    CAnimationKeyIO(CPlxTextReader* reader, CPlxTextWriter* writer) : m_reader(reader), m_writer(writer) {}

    // The mode is not used.
    void write(CAnimationKey& key, int mode);
    // Each value is stored as read, without the setters' ranges.
    void read(CAnimationKey& key, int format);

private:
    CPlxTextReader* m_reader;
    CPlxTextWriter* m_writer;
};

} // namespace AvZur
