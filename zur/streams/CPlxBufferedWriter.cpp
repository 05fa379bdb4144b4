/*
 * Splits text at each ">" and gathers the pieces in a buffer, which goes to the sink when the next
 * piece doesn't fit or on Flush. m_brackets carries the number of closing brackets across pieces
 * and calls, so "]]" in one write and ">" in the next are still parted. After a failed send the
 * writer stays failed.
 */
#include "zur/streams/CPlxBufferedWriter.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "zur/streams/CPlxByteSink.h"
#include "zur/base/zurFailure.h"

namespace AvZur {

CPlxBufferedWriter::CPlxBufferedWriter(CPlxByteSink* sink) : m_sink(sink)
{
    if (!sink)
        ThrowUnknownFailure();
}

CPlxBufferedWriter::~CPlxBufferedWriter()
{
    try {
        Flush();
    } catch (...) {
        // Reported through Flush by a caller that checks; nothing sound here.
    }
}

void CPlxBufferedWriter::Send(const char* bytes, int count)
{
    if (m_failed)
        throw std::runtime_error("Can't write character");
    if (m_sink->Write(bytes, count) != count) {
        m_failed = true;
        throw std::runtime_error("Can't write character");
    }
}

void CPlxBufferedWriter::Flush()
{
    if (m_fill > 0) {
        const int fill = m_fill;
        // Emptied before sending, so a block the sink refused isn't sent again by a later Flush or
        // the destructor.
        m_fill = 0;
        Send(m_buffer, fill);
    }
}

void CPlxBufferedWriter::Emit(const char* bytes, int count)
{
    // An empty piece must leave m_brackets alone: it occurs when a call begins with ">".
    if (count <= 0)
        return;
    int trailing = 0;
    while (trailing < count && trailing < 2 && bytes[count - 1 - trailing] == ']')
        ++trailing;
    // A piece made of brackets alone adds to the earlier count, so "]" after "]" gives 2; after
    // other text the count starts afresh.
    m_brackets = trailing == count ? std::min(2, m_brackets + trailing) : trailing;
    if (m_fill + count <= kCapacity) {
        std::memcpy(m_buffer + m_fill, bytes, std::size_t(count));
        m_fill += count;
        return;
    }
    Flush();
    // Too large even for the empty buffer, so it goes straight to the sink, after the older text
    // flushed above to keep the order.
    if (count > kCapacity) {
        Send(bytes, count);
    } else {
        std::memcpy(m_buffer, bytes, std::size_t(count));
        m_fill = count;
    }
}

int CPlxBufferedWriter::write(const void* data, int count)
{
    if (count <= 0)
        return 0;
    const char* p = static_cast<const char*>(data);
    const char* end = p + count;
    while (p < end) {
        const void* found = std::memchr(p, '>', std::size_t(end - p));
        const char* gt = static_cast<const char*>(found);
        Emit(p, int((gt ? gt : end) - p));
        if (!gt)
            break;
        if (m_brackets == 2)
            Emit(" ", 1);
        Emit(">", 1);
        p = gt + 1;
    }
    // Counts the caller's bytes; inserted blanks aren't included.
    return count;
}

} // namespace AvZur
