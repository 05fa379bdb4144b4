/*
 * Walks a saved bar layout without applying it, to prove that its structure and counts fit the
 * bytes present. tkIsBarStateSound limits the size, then Checker::Run reads the header and hands
 * each section to ToolBars, Docks or DockInfo. These share one Reader, whose position only moves
 * forward, and one running total of items. The first failed read or test ends the check with a
 * reason.
 */
#include "toolkit/frames/tkBarState.h"

#include <QByteArray>

#include <cstdint>

namespace {

// The markers of the sections and items of a main window's layout.
constexpr std::uint8_t kToolBarState = 0xfe;
constexpr std::uint8_t kToolBarStateEx = 0xfc;
constexpr std::uint8_t kDockWidgetState = 0xfd;
constexpr std::uint8_t kFloatingTabs = 0xf9;
constexpr std::uint8_t kTabbed = 0xfa;
constexpr std::uint8_t kWidget = 0xfb;
// Has the same value as kToolBarStateEx. Position in the stream tells them apart: Run expects a
// section there, DockInfo a dock entry.
constexpr std::uint8_t kSequence = 0xfc;
constexpr int kDockAreas = 4;
// Limits the recursion of DockInfo and so the stack a layout can use; depths 0 to 32 are accepted.
constexpr int kMaxDepth = 32;

// Reads the big-endian fields of the stream; a read past the end fails.
class Reader {
public:
    explicit Reader(const QByteArray& bytes)
        : m_data(reinterpret_cast<const std::uint8_t*>(bytes.constData())),
          m_size(static_cast<std::size_t>(bytes.size())) {}

    bool AtEnd() const { return m_at == m_size; }
    // Cannot wrap below zero, since each read checks Left before it moves m_at.
    std::size_t Left() const { return m_size - m_at; }
    bool Byte(std::uint8_t& value) {
        if (Left() < 1)
            return false;
        value = m_data[m_at++];
        return true;
    }
    bool Int(std::int32_t& value) {
        if (Left() < 4)
            return false;
        // The first byte is the highest: 00 00 01 02 reads as 258. The work is done unsigned, so a
        // high first byte is not shifted into a sign bit.
        const std::uint32_t v = std::uint32_t{m_data[m_at]} << 24 | std::uint32_t{m_data[m_at + 1]} << 16 |
                                std::uint32_t{m_data[m_at + 2]} << 8 | m_data[m_at + 3];
        m_at += 4;
        value = static_cast<std::int32_t>(v);
        return true;
    }
    bool Skip(std::size_t n) {
        if (Left() < n)
            return false;
        m_at += n;
        return true;
    }
    bool Ints(int n) { return Skip(4 * static_cast<std::size_t>(n)); }
    // A QString: its length in bytes (all ones: a null string), then UTF-16.
    bool String() {
        std::int32_t length = 0;
        if (!Int(length))
            return false;
        if (length == -1)
            return true;
        // The length counts bytes, two for each UTF-16 unit: 6 skips three units, while 5 is
        // refused. The sign is tested before the cast, which would turn a negative length into a
        // huge one.
        return length >= 0 && length % 2 == 0 && Skip(static_cast<std::size_t>(length));
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

class Checker {
public:
    explicit Checker(const QByteArray& state) : m_in(state) {}

    bool Run(int version, std::string& why) {
        std::int32_t marker = 0, stored = 0;
        // Two four-byte numbers open the layout, so an empty array fails here. A header with the
        // right version and no sections passes.
        if (!m_in.Int(marker) || !m_in.Int(stored) || marker != 0xff)
            return Fail(why, "no layout header");
        if (stored != version)
            return Fail(why, "layout of another version");
        while (!m_in.AtEnd()) {
            std::uint8_t section = 0;
            m_in.Byte(section);
            // Stays false for an unknown section marker, which makes the layout damaged.
            bool ok = false;
            if (section == kToolBarState || section == kToolBarStateEx)
                ok = ToolBars(section == kToolBarStateEx);
            else if (section == kDockWidgetState)
                ok = Docks();
            else if (section == kFloatingTabs)
                ok = m_in.Ints(4) && DockInfo(0);
            if (!ok)
                return Fail(why, m_tooMany ? "too many bars or docked windows" : "damaged layout");
        }
        return true;
    }

private:
    bool Fail(std::string& why, const char* reason) {
        why = reason;
        return false;
    }
    // A count from the stream, each item taking at least minBytes.
    bool Count(std::int32_t& count, std::size_t minBytes) {
        // Dividing the bytes left avoids an overflow that multiplying the count could cause. With
        // 100 bytes left and 22 per item, a count of 4 passes and 5 fails before any loop starts.
        if (!m_in.Int(count) || count < 0 || static_cast<std::size_t>(count) > m_in.Left() / minBytes)
            return false;
        // The total runs over the whole layout and includes tool bar lines and dock areas. A total
        // of 1024 passes, 1025 does not.
        m_items += count;
        if (m_items > kBarStateMaxItems) {
            m_tooMany = true;
            return false;
        }
        return true;
    }
    bool Area(std::int32_t& area) { return m_in.Int(area) && area >= 0 && area < kDockAreas; }

    bool ToolBars(bool extended) {
        std::int32_t lines = 0;
        // A line takes at least 8 bytes: its area and its count of bars.
        if (!Count(lines, 8))
            return false;
        for (std::int32_t line = 0; line < lines; ++line) {
            std::int32_t area = 0, bars = 0;
            // name, shown, position, size and a packed or plain geometry
            if (!Area(area) || !Count(bars, extended ? 21 : 29))
                return false;
            // The least size of a bar is an empty name's length (4), the shown byte (1) and four
            // or six numbers (16 or 24), which gives 21 or 29.
            for (std::int32_t bar = 0; bar < bars; ++bar)
                if (!m_in.String() || !m_in.Skip(1) || !m_in.Ints(extended ? 4 : 6))
                    return false;
        }
        return true;
    }

    bool Docks() {
        std::int32_t areas = 0;
        if (!Count(areas, 12))
            return false;
        for (std::int32_t i = 0; i < areas; ++i) {
            std::int32_t area = 0;
            if (!Area(area) || !m_in.Ints(2) || !DockInfo(0))
                return false;
        }
        // the central widget's size and the four corners
        return m_in.Ints(2 + 4);
    }

    bool DockInfo(int depth) {
        std::uint8_t marker = 0, orientation = 0;
        if (depth > kMaxDepth || !m_in.Byte(marker) || (marker != kTabbed && marker != kSequence))
            return false;
        if (marker == kTabbed && !m_in.Ints(1))
            return false;
        std::int32_t items = 0;
        // The smallest entry is a widget: kind 1, name length 4, flags 1 and four numbers 16,
        // together 22. A nested sequence needs at least 23.
        if (!m_in.Byte(orientation) || !Count(items, 22))
            return false;
        for (std::int32_t i = 0; i < items; ++i) {
            std::uint8_t kind = 0, flags = 0;
            if (!m_in.Byte(kind))
                return false;
            if (kind == kWidget) {
                // name and flags, then a floating window's geometry or the
                // place in the dock (both four numbers)
                if (!m_in.String() || !m_in.Byte(flags) || !m_in.Ints(4))
                    return false;
            } else if (kind == kSequence) {
                if (!m_in.Ints(4) || !DockInfo(depth + 1))
                    return false;
            } else {
                return false;
            }
        }
        return true;
    }

    Reader m_in;
    std::int64_t m_items = 0;
    bool m_tooMany = false;
};

} // namespace

bool tkIsBarStateSound(const QByteArray& state, int version, std::string& why) {
    if (static_cast<std::size_t>(state.size()) > kBarStateMaxBytes) {
        why = "layout too large";
        return false;
    }
    // On success why keeps whatever the caller had in it.
    return Checker(state).Run(version, why);
}
