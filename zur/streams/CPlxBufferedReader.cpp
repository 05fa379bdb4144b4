/*
 * Serves reads from a 1024-byte window that is refilled from the source, and lets setPosition step
 * back inside that window. m_cursor and m_position advance together, which is what lets a stream
 * position be turned into a window offset.
 */
#include "zur/streams/CPlxBufferedReader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>

#include "zur/streams/CPlxByteSource.h"
#include "zur/base/zurFailure.h"

namespace AvZur {

CPlxBufferedReader::CPlxBufferedReader(CPlxByteSource* source) : m_source(source)
{
    if (!source)
        ThrowUnknownFailure();
}

int CPlxBufferedReader::read(void* buffer, int count)
{
    auto* out = static_cast<unsigned char*>(buffer);
    int delivered = 0;
    try {
        while (delivered < count) {
            if (m_cursor >= m_fill) {
                if (m_cursor == kWindow) {
                    // The newer 512 bytes move to the front and stay available for stepping back;
                    // the older 512 are given up to make room for the next fill.
                    std::memmove(m_window, m_window + kWindow / 2, kWindow / 2);
                    m_cursor = m_fill = kWindow / 2;
                }
                const int wanted = kWindow - m_cursor;
                const int n = m_source->Read(m_window + m_cursor, wanted);
                if (n <= 0 || n > wanted)
                    break;
                m_fill = m_cursor + n;
            }
            const int n = std::min(m_fill - m_cursor, count - delivered);
            std::memcpy(out + delivered, m_window + m_cursor, std::size_t(n));
            m_cursor += n;
            delivered += n;
        }
    } catch (...) {
        // A failing source ends the read with what it gave.
    }
    // Counted after a failure too, so the position still matches the cursor.
    m_position += delivered;
    return delivered;
}

int CPlxBufferedReader::getPosition() { return int(std::min<std::int64_t>(m_position, INT_MAX)); }

int CPlxBufferedReader::setPosition(int position)
{
    // With the cursor at 600 and the position at 1112, going to 1100 gives 588.
    const std::int64_t cursor = m_cursor + (std::int64_t(position) - m_position);
    // Past INT_MAX getPosition returns a capped number, which no longer tells the real place.
    if (cursor < 0 || cursor > m_fill || m_position > INT_MAX)
        throw std::runtime_error("Can't move outside the read window");
    m_cursor = int(cursor);
    m_position = position;
    return 0;
}

} // namespace AvZur
