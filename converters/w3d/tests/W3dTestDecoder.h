// A reader of ".w3d" bytes written from the format's reading rules alone, for
// the tests: it shares no code with the writer's components. Histograms are
// plain count arrays summed on demand.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace w3dtest {

// Decodes plain bytes and arithmetic-coded symbols from one bit stream. Target finds where the
// next 16 code bits fall inside the interval m_low..m_high, and Narrow shrinks the interval to the
// chosen symbol and moves m_position past the settled bits. Reads must follow the writer's exact
// order and contexts, because each one changes the interval or the counts that later reads depend
// on. Running past the data raises no error, so callers compare BitPosition with the block's
// length.
class BitReader {
public:
    explicit BitReader(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    std::uint32_t U8() { return Raw(1); }
    std::uint32_t U16() { return Raw(2); }
    std::uint32_t U32() { return Raw(4); }
    std::string String() {
        const std::uint32_t n = U16();
        std::string s;
        for (std::uint32_t i = 0; i < n; ++i)
            s += static_cast<char>(RawByte());
        return s;
    }
    // Symbol 0 is an escape meaning that the value follows as plain bytes; any other symbol stands
    // for the value one below it. Contexts 1 to 1024 learn from what they read, 1025 to 17406 use
    // fixed equal shares, and the rest carry plain bytes.
    std::uint32_t Compressed(std::uint32_t context, int bytes) {
        if (context == 0 || context >= 17407)
            return Raw(bytes);
        std::uint32_t symbol;
        if (context >= 1025) {
            // Context 1034 gives a range of 10: symbol 0 escapes and symbols 1 to 9 mean the
            // values 0 to 8, all equally likely.
            const std::uint32_t range = context - 1024;
            symbol = Target(range);
            Narrow(symbol, 1, range);
        } else {
            std::vector<std::uint32_t>& counts = Counts(context);
            std::uint32_t total = 0;
            for (std::uint32_t c : counts)
                total += c;
            const std::uint32_t target = Target(total);
            std::uint32_t below = 0;
            symbol = 0;
            // Finds the symbol whose share of the running sum holds the target. With counts {2, 0,
            // 0, 1} targets 0 and 1 give symbol 0, and target 2 gives symbol 3 with below at 2.
            while (below + counts[symbol] <= target)
                below += counts[symbol++];
            Narrow(below, counts[symbol], total);
            Update(counts, symbol);
        }
        if (symbol != 0)
            return symbol - 1;
        const std::uint32_t value = Raw(bytes);
        // A learning context enters the escaped value so that it can be coded directly next time.
        // In a new context the value 5 leaves counts[0] at 2 and counts[6] at 1.
        if (context < 1025)
            Update(Counts(context), value + 1);
        return value;
    }
    std::uint64_t BitPosition() const { return m_position; }

private:
    // Bits are numbered from the lowest of each byte, and those past the end read as 0. Target
    // needs this because it looks up to 15 bits beyond the pending ones, even at the end of the
    // data.
    std::uint32_t Bit(std::uint64_t at) const {
        return at / 8 < m_bytes.size() ? (m_bytes[at / 8] >> (at % 8)) & 1u : 0u;
    }
    // True when the interval is full and no bits are pending, so the next byte can be taken
    // straight from the stream. A full interval with pending bits does not count, since m_position
    // still lags behind.
    bool Idle() const { return m_high == 0xFFFF && m_low == 0 && m_pending == 0; }

    std::uint32_t RawByte() {
        if (Idle()) {
            std::uint32_t b = 0;
            for (int i = 0; i < 8; ++i)
                b |= Bit(m_position++) << i;
            return b;
        }
        const std::uint32_t symbol = Target(256);
        Narrow(symbol, 1, 256);
        std::uint32_t b = 0;
        // The code bits are gathered highest first while plain bytes are stored lowest first, so
        // the symbol is mirrored: 0x80 becomes 0x01. This matches what the direct path above
        // yields from an idle state.
        for (int i = 0; i < 8; ++i)
            b |= ((symbol >> i) & 1u) << (7 - i);
        return b;
    }
    std::uint32_t Raw(int bytes) {
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= RawByte() << (8 * i);
        return v;
    }

    // Looks at the stream without consuming it. The leading bit comes from m_position and the
    // other 15 from after the pending bits. While the code lies inside the interval the result is
    // below total, which is what ends the search in Compressed.
    std::uint32_t Target(std::uint32_t total) const {
        std::uint32_t code = Bit(m_position) << 15;
        for (std::uint32_t k = 1; k <= 15; ++k)
            code |= Bit(m_position + m_pending + k) << (15 - k);
        return ((code - m_low + 1) * total - 1) / (m_high - m_low + 1);
    }
    // Takes the symbol's share as below, its count and the total. From the full interval, (0, 1,
    // 2) gives 0 to 0x7FFF; the equal top bits then shift out, one bit is consumed and the
    // interval is full again.
    void Narrow(std::uint32_t below, std::uint32_t count, std::uint32_t total) {
        const std::uint32_t range = m_high - m_low + 1;
        // m_high is worked out first because it needs the old m_low.
        m_high = m_low + ((below + count) * range) / total - 1;
        m_low = m_low + (below * range) / total;
        while ((m_low & 0x8000) == (m_high & 0x8000)) {
            // Once the top bits agree, the leading bit is settled together with the pending bits
            // behind it, so the position skips them all at once.
            m_position += 1 + m_pending;
            m_pending = 0;
            m_low = (m_low << 1) & 0xFFFF;
            m_high = ((m_high << 1) & 0xFFFF) | 1;
        }
        // Here the ends straddle the middle, as in 0x4000 to 0xBFFF. The second bit is dropped and
        // counted as pending, which widens this example to 0 to 0xFFFF and keeps the range from
        // shrinking too far for the next division.
        while ((m_low & 0x4000) && !(m_high & 0x4000)) {
            ++m_pending;
            m_low = (m_low << 1) & 0x7FFF;
            m_high = ((m_high << 1) & 0xFFFF) | 0x8001;
        }
    }

    std::vector<std::uint32_t>& Counts(std::uint32_t context) {
        auto it = m_contexts.find(context);
        if (it == m_contexts.end())
            it = m_contexts.emplace(context, std::vector<std::uint32_t>{1}).first;
        return it->second;
    }
    static void Update(std::vector<std::uint32_t>& counts, std::uint32_t symbol) {
        // Larger symbols are not learned, so an escaped value of 65535 leaves the counts alone and
        // would be escaped again.
        if (symbol > 65535)
            return;
        std::uint32_t total = 0;
        for (std::uint32_t c : counts)
            total += c;
        if (total >= 8191) {
            // Halving keeps the total small enough for the 32-bit products in Target and Narrow.
            // Rare symbols can fall to 0, but the extra one on counts[0] means that the escape can
            // always be decoded.
            for (std::uint32_t& c : counts)
                c /= 2;
            ++counts[0];
        }
        if (symbol >= counts.size())
            counts.resize(symbol + 1, 0);
        ++counts[symbol];
    }

    std::vector<std::uint8_t> m_bytes;
    std::uint64_t m_position = 0;
    std::uint32_t m_high = 0xFFFF;
    std::uint32_t m_low = 0;
    std::uint32_t m_pending = 0;
    std::map<std::uint32_t, std::vector<std::uint32_t>> m_contexts;
};

struct Block {
    std::uint32_t type;
    std::vector<std::uint8_t> data;
    std::uint32_t offset; // of the block head in the file
};

// Walks a whole file: every block head, data and padding, and the size field
// kept at offset 12. Answers false with a reason when the layout is broken.
inline bool WalkFile(const std::vector<std::uint8_t>& file, std::vector<Block>& blocks, std::string& why) {
    // Little-endian and without a bounds check: the size tests below must come before each use.
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(file[at]) | (static_cast<std::uint32_t>(file[at + 1]) << 8) |
               (static_cast<std::uint32_t>(file[at + 2]) << 16) |
               (static_cast<std::uint32_t>(file[at + 3]) << 24);
    };
    blocks.clear();
    if (file.size() < 16) {
        why = "shorter than the header";
        return false;
    }
    if (u32(0) != 0x00584649 || u32(4) != 8 || u32(8) != 17) {
        why = "bad header";
        return false;
    }
    if (u32(12) != file.size()) {
        why = "size field " + std::to_string(u32(12)) + " for " + std::to_string(file.size()) + " bytes";
        return false;
    }
    // A file of exactly 16 bytes is accepted with no blocks. If a later block is broken, the
    // blocks read before it stay in the list.
    std::size_t at = 16;
    while (at < file.size()) {
        if (at % 4 != 0 || at + 8 > file.size()) {
            why = "block head at " + std::to_string(at);
            return false;
        }
        const std::uint32_t size = u32(at + 4);
        const std::size_t end = at + 8 + size;
        // The stored size leaves out the head and the padding. A size of 5 at offset 16 ends at
        // 29, and the next head starts at 32.
        const std::size_t padded = (end + 3) / 4 * 4;
        if (padded > file.size()) {
            why = "block at " + std::to_string(at) + " runs past the end";
            return false;
        }
        for (std::size_t i = end; i < padded; ++i)
            if (file[i] != 0) {
                why = "padding not zero";
                return false;
            }
        blocks.push_back({u32(at),
                          std::vector<std::uint8_t>(file.begin() + static_cast<long>(at) + 8,
                                                    file.begin() + static_cast<long>(end)),
                          static_cast<std::uint32_t>(at)});
        at = padded;
    }
    return true;
}

// The names a block carries: its own and those it refers to, read field by
// field by the block tables; ok is false when the fields do not fill the
// block exactly.
struct BlockNames {
    std::string name;
    std::vector<std::string> refers;
    bool ok = false;
};

inline BlockNames ReadBlockNames(const Block& block) {
    BlockNames out;
    // One reader serves the whole block, so even unwanted fields must be read at their right width
    // to reach the names behind them.
    BitReader in(block.data);
    const std::uint64_t bits = std::uint64_t(block.data.size()) * 8;
    auto skip = [&](int words) {
        for (int i = 0; i < words; ++i)
            in.U32();
    };
    auto named = [&]() { out.refers.push_back(in.String()); };
    switch (block.type) {
    case 0xFFFFFF70: // group node
    case 0xFFFFFF71: // light node
    case 0xFFFFFF74: // view node
        out.name = in.String();
        {
            const std::string parent = in.String();
            if (!parent.empty())
                out.refers.push_back(parent);
        }
        in.String(); // user properties
        skip(16);
        if (block.type == 0xFFFFFF71)
            named();
        if (block.type == 0xFFFFFF74) {
            skip(1 + 3 + 2 + 2 + 1 + 4 + 4 + 1 + 1);
            for (int i = 0; i < 3; ++i) {
                const std::string node = in.String();
                if (!node.empty())
                    out.refers.push_back(node);
            }
            skip(1 + 4 + 2);
        }
        break;
    case 0xFFFFFF50: // light resource
        out.name = in.String();
        in.U8();
        in.U8();
        skip(8);
        break;
    case 0xFFFFFF10: { // material
        out.name = in.String();
        const std::uint32_t attributes = in.U32();
        // Each of the low four bits announces four words and each of the next four a single one,
        // so attributes of 0x11 skip five words.
        for (int bit = 0; bit < 4; ++bit)
            if (attributes & (1u << bit))
                skip(4);
        for (int bit = 4; bit < 8; ++bit)
            if (attributes & (1u << bit))
                skip(1);
        break;
    }
    case 0xFFFFFF36: { // lit-texture shader
        out.name = in.String();
        const std::uint32_t flags = in.U32();
        in.U32();
        if (flags & 1)
            named();
        for (int layer = 0; layer < 8; ++layer) {
            // Bits 16 to 23 mark the layers present; an absent layer takes no bytes at all.
            if (!(flags & (1u << (16 + layer))))
                continue;
            named();
            in.U32();
            in.U8();
            in.U8();
            in.U32();
            in.U8();
            skip(32);
            in.U8();
        }
        break;
    }
    case 0xFFFFFF20: // texture declaration
        out.name = in.String();
        in.U8();
        skip(2);
        in.U8();
        break;
    case 0xFFFFFF21: // texture continuation: the image bytes run to the end
        out.name = in.String();
        out.ok = true;
        return out;
    case 0xFFFFFF67: { // motion: coded key frames, closed by a U32 0
        out.name = in.String();
        const std::uint32_t tracks = in.U32();
        skip(2);
        // The counts come from the data and reading past the end does not fail, so the position
        // test stops a broken count from running on.
        for (std::uint32_t t = 0; t < tracks && in.BitPosition() <= bits; ++t) {
            in.String();
            const std::uint32_t keys = in.U32();
            skip(2);
            for (std::uint32_t k = 0; k < keys && in.BitPosition() <= bits; ++k) {
                // The first and last keys hold a plain word here, while those between use contexts
                // 1 and 2. The coded values are read even though nobody wants them, because they
                // train the counts.
                if (k == 0 || k == keys - 1) {
                    skip(1);
                } else {
                    in.Compressed(1, 1);
                    in.Compressed(2, 4);
                }
                if (k == 0) {
                    skip(10);
                    continue;
                }
                for (std::uint32_t context : {3u, 5u, 7u}) {
                    in.Compressed(context, 1);
                    for (int i = 0; i < 3; ++i)
                        in.Compressed(context + 1, 4);
                }
            }
        }
        // Coded values need not end on the block's last bit, so the closing zero is tested in
        // place of an exact fit. Missing bits would also read as zero, hence the position test.
        out.ok = in.U32() == 0 && in.BitPosition() <= bits;
        return out;
    }
    case 0xFFFFFF01: // priority change
        skip(1);
        break;
    case 0xFFFFFF02: // language
        in.U8();
        in.U16();
        break;
    default:
        // An unknown type comes back without names and with ok still false.
        return out;
    }
    out.ok = in.BitPosition() == bits;
    return out;
}

} // namespace w3dtest
