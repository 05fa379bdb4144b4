#include "zur/streams/CPlxTextWriter.h"

#include <stdexcept>

#include <climits>
#include <cstring>

#include "zur/base/CPlxFloatArray.h"
#include "zur/streams/CPlxStream.h"
#include "zur/base/WarnOwner.h"
#include "zur/base/zurNumberText.h"

namespace AvZur {

CPlxTextWriter::CPlxTextWriter(CPlxMgr* manager, CPlxStream* stream) : m_manager(manager), m_stream(stream) {}

CPlxTextWriter::~CPlxTextWriter() = default;

int CPlxTextWriter::put(const char* bytes, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const std::size_t part = count - done < std::size_t(INT_MAX) ? count - done : std::size_t(INT_MAX);
        // A stream that takes fewer bytes has failed: the text would be cut.
        if (m_stream->write(bytes + done, static_cast<int>(part)) != static_cast<int>(part))
            throw std::runtime_error("Can't write character");
        done += part;
    }
    return count < std::size_t(INT_MAX) ? static_cast<int>(count) : INT_MAX;
}

int CPlxTextWriter::writeBool(bool value) { return writeString(value ? "Y " : "N "); }

int CPlxTextWriter::writeFloatList(CPlxFloatArray* list, bool withCount)
{
    int written = 0;
    const int count = list ? list->getCount() : 0;
    if (withCount)
        written += writeInt(count);
    for (int i = 0; i < count; ++i)
        written += writeDouble(list->get(i));
    return written + writeString(" ");
}

int CPlxTextWriter::writeString(const char* text)
{
    if (!text || !*text)
        return 0;
    return put(text, std::strlen(text));
}

int CPlxTextWriter::writeInt(std::int32_t value)
{
    char buffer[16];
    char* p = buffer + sizeof buffer;
    *--p = 0;
    *--p = ' ';
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        *--p = '-';
    return writeString(p);
}

int CPlxTextWriter::writeDouble(double value) { return writeString(FormatReal(value).c_str()); }

int CPlxTextWriter::writeSignedColor(const CPlxColor& color)
{
    int written = 0;
    for (int i = 1; i <= 3; ++i)
        written += writeInt(static_cast<std::int8_t>(color[i]));
    return written;
}

int CPlxTextWriter::writeColor(const CPlxColor& color)
{
    int written = 0;
    for (int i = 1; i <= 3; ++i)
        written += writeInt(color[i]);
    return written;
}

int CPlxTextWriter::writePoint(double x, double y, double z)
{
    return writeDouble(x) + writeDouble(y) + writeDouble(z);
}

int CPlxTextWriter::writeQuoted(const std::string& text)
{
    std::string quoted = "\"" + text;
    bool replaced = false;
    for (std::size_t i = 1; i < quoted.size(); ++i) {
        if (quoted[i] == '"') {
            quoted[i] = '\'';
            replaced = true;
        }
    }
    if (replaced)
        WarnOwner(m_manager, "A double quote in a text was written as an apostrophe.");
    quoted += '"';
    return put(quoted.data(), quoted.size());
}

int writeStdString(CPlxTextWriter& writer, const std::string& text) { return writer.writeString(text.c_str()); }

} // namespace AvZur
