// Writes and reads one "-view_object" record of the options text.
#pragma once

namespace AvZur {

class CPlxTextReader;
class CPlxTextWriter;
class CPlxViewObject;

class CViewObjectIO {
public:
    CViewObjectIO(CPlxTextReader* reader, CPlxTextWriter* writer) : m_reader(reader), m_writer(writer) {}

    // The mode is not used.
    void write(CPlxViewObject& object, int mode);
    // The fields are stored as read, without the setters' ranges.
    void read(CPlxViewObject& object, int mode);

private:
    CPlxTextReader* m_reader;
    CPlxTextWriter* m_writer;
};

} // namespace AvZur
