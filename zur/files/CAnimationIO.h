// Writes and reads one "-anim" record of the options text.
#pragma once

namespace AvZur {

class CAnimationSequence;
class CPlxTextReader;
class CPlxTextWriter;

class CAnimationIO {
public:
    CAnimationIO(CPlxTextReader* reader, CPlxTextWriter* writer) : m_reader(reader), m_writer(writer) {}

    // With mode 1 the record begins with its "-anim" key. A sequence needs
    // at least two path points: the record counts them minus two.
    void write(CAnimationSequence& sequence, int mode);
    // Into an existing sequence; the points and keys are appended.
    void read(CAnimationSequence& sequence, int format);

private:
    CPlxTextReader* m_reader;
    CPlxTextWriter* m_writer;
    unsigned char m_bytes[5] = {};
};

} // namespace AvZur
