/*
 * Packs fields into 32-bit words, lowest bit first, and reads them back. Raw bytes go straight out
 * while the coder stands at its full interval; otherwise they pass through it as one of 256 equal
 * symbols, so raw and compressed fields can be mixed. A compressed value names a context, whose
 * counts give the slice that Narrow cuts from the interval. Reader and writer must make matching
 * calls in the same order, since both rebuild the interval, pending bits and histograms as they
 * go.
 */
#include "converters/w3d/stream/CIFXBitStream.h"

#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/base/LanguageToolsInterface.h"

#include <cstring>
#include <new>

// Counts of one adaptive context. Symbol 0 is the escape. quarters[k] holds the
// sum of the counts of every symbol from 4k up, so quarters[0] is the total.
class CIFXBitStream::Histogram {
public:
    // The escape starts with a count of 1, so the first symbol of a fresh context has an interval
    // to be coded in.
    explicit Histogram(std::uint32_t limit) : m_limit(limit), m_counts(100, 0), m_quarters(100 / 4 + 1, 0) {
        m_counts[0] = 1;
        m_quarters[0] = 1;
    }

    std::uint32_t Total() const { return m_quarters[0]; }
    std::uint32_t Capacity() const { return static_cast<std::uint32_t>(m_counts.size()); }
    std::uint32_t Count(std::uint32_t s) const { return s < Capacity() ? m_counts[s] : 0; }

    // Sum of the counts of the symbols below s.
    std::uint32_t Below(std::uint32_t s) const {
        // For s = 10 the quarter is 2: the total less quarters[2] gives the counts of symbols 0 to
        // 7, and the loop adds 8 and 9.
        const std::uint32_t quarter = s / 4;
        std::uint32_t c = Total() - m_quarters[quarter];
        for (std::uint32_t i = 4 * quarter; i < s; ++i)
            c += m_counts[i];
        return c;
    }

    // The symbol whose interval holds the target, and the start of its interval.
    std::uint32_t Find(std::uint32_t target, std::uint32_t* below) const {
        std::uint32_t quarter = 0;
        const std::uint32_t quarters = static_cast<std::uint32_t>(m_quarters.size());
        // Steps over a whole quarter while the counts before the next one do not pass the target.
        // With counts 1, 0, 0, 0, 2 and target 1, the sum before quarter 1 is 1, so the search
        // starts at symbol 4.
        while (quarter + 1 < quarters && Total() - m_quarters[quarter + 1] <= target)
            ++quarter;
        std::uint32_t c = Total() - m_quarters[quarter];
        std::uint32_t s = 4 * quarter;
        while (s + 1 < Capacity() && c + m_counts[s] <= target)
            c += m_counts[s++];
        *below = c;
        return s;
    }

    void Update(std::uint32_t s) {
        // Larger symbols are not learnt and go on being escaped; 65534 is the largest value that
        // can get its own count.
        if (s > 65535)
            return;
        // Encoder and decoder must rescale at the same symbol, which holds because both update
        // once after coding it. With the default limit of 0x1FFF the total stays well within 16
        // bits.
        if (Total() >= m_limit)
            Rescale();
        if (s >= Capacity()) {
            m_counts.resize(s + 100, 0);
            const std::size_t quarters = (s + 100) / 4 + 1;
            m_quarters.resize(quarters, 0);
        }
        ++m_counts[s];
        for (std::uint32_t k = 0; k <= s / 4; ++k)
            ++m_quarters[k];
    }

private:
    // Halves the counts so that recent symbols weigh more. A count of 1 becomes 0, and that symbol
    // is escaped the next time it comes.
    void Rescale() {
        for (std::size_t i = m_counts.size(); i-- > 0;)
            m_counts[i] = static_cast<std::uint16_t>(m_counts[i] / 2);
        std::uint32_t sum = 0;
        std::size_t i = m_counts.size();
        for (std::size_t k = m_quarters.size(); k-- > 0;) {
            while (i > 4 * k)
                sum += m_counts[--i];
            m_quarters[k] = static_cast<std::uint16_t>(sum);
        }
        // The escape must keep a count of at least 1, or a new symbol could no longer be coded.
        ++m_counts[0];
        ++m_quarters[0];
    }

    std::uint32_t m_limit;
    std::vector<std::uint16_t> m_counts;
    std::vector<std::uint16_t> m_quarters;
};

namespace {

std::uint8_t Reverse(std::uint8_t b) {
    std::uint8_t r = 0;
    for (int i = 0; i < 8; ++i)
        r = static_cast<std::uint8_t>(r | (((b >> i) & 1u) << (7 - i)));
    return r;
}

bool IsStatic(std::uint32_t context) {
    return context >= kIFXFirstStaticContext && context < kIFXRawContext;
}

} // namespace

CIFXBitStream::CIFXBitStream() = default;

IFXRESULT CIFXBitStream::GetInterface(const IFXGUID& id, void** out) {
    BitStreamInterface* self = this;
    return IFXAnswerInterface(
        id, out,
        {{&IID_BitStreamInterface, self}, {&IID_BitStreamInterface2, self}, {&IID_BaseInterface, self}});
}

CIFXBitStream::~CIFXBitStream() {
    IFXRelease(m_converter);
}

// Keeps the current word and the one after it allocated, growing with zeroed spare words. A failed
// allocation marks the stream broken, and later calls then fail here at once.
IFXRESULT CIFXBitStream::EnsureWords() {
    if (m_broken)
        return IFX_E_OUT_OF_MEMORY;
    if (static_cast<std::uint64_t>(m_index) + 2 > m_words.size()) {
        try {
            m_words.resize(static_cast<std::size_t>(m_index) + 9210, 0);
        } catch (const std::bad_alloc&) {
            m_broken = true;
            return IFX_E_OUT_OF_MEMORY;
        }
    }
    return IFX_OK;
}

IFXRESULT CIFXBitStream::PutBit(std::uint32_t bit) {
    IFXRESULT r = EnsureWords();
    if (IFXFAILURE(r))
        return r;
    std::uint32_t& word = m_words[m_index];
    // Clears the bit before setting it, so a word that already holds data is overwritten, not
    // merged.
    word = (word & ~(1u << m_offset)) | ((bit & 1u) << m_offset);
    if (++m_offset == 32) {
        m_offset = 0;
        ++m_index;
    }
    return IFX_OK;
}

// Reads without moving. Bits past the end read as 0, which the decoder relies on because it looks
// at least 15 bits beyond its position.
std::uint32_t CIFXBitStream::PeekBit(std::uint64_t ahead) const {
    const std::uint64_t position = static_cast<std::uint64_t>(m_index) * 32 + m_offset + ahead;
    const std::uint64_t index = position / 32;
    return index < m_words.size() ? (m_words[index] >> (position % 32)) & 1u : 0u;
}

IFXRESULT CIFXBitStream::Skip(std::uint64_t bits) {
    const std::uint64_t position = static_cast<std::uint64_t>(m_index) * 32 + m_offset + bits;
    if (position / 32 > 0xFFFFFFF0u)
        return IFX_E_INVALID_VALUE;
    m_index = static_cast<std::uint32_t>(position / 32);
    m_offset = static_cast<std::uint32_t>(position % 32);
    return EnsureWords();
}

IFXRESULT CIFXBitStream::Narrow(std::uint32_t c, std::uint32_t f, std::uint32_t t, bool write) {
    const std::uint32_t range = m_high - m_low + 1;
    // m_high is worked out first because it needs the old m_low. From the full interval, c = 1, f
    // = 1, t = 4 gives 0x4000 to 0x7FFF; the bits 0 and 1 then go out and the interval is full
    // again.
    m_high = m_low + ((c + f) * range) / t - 1;
    m_low = m_low + (c * range) / t;
    std::uint64_t bits = 0;
    // Once both ends agree on the top bit it cannot change, so it goes out, followed by one
    // inverted bit for each pending underflow.
    while (((m_low ^ m_high) & 0x8000) == 0) {
        const std::uint32_t bit = (m_low >> 15) & 1u;
        if (write) {
            IFXRESULT r = PutBit(bit);
            for (std::uint32_t k = 0; IFXSUCCESS(r) && k < m_underflow; ++k)
                r = PutBit(bit ^ 1u);
            if (IFXFAILURE(r))
                return r;
        }
        bits += 1 + m_underflow;
        m_underflow = 0;
        m_high = ((m_high & 0x7FFF) << 1) | 1;
        m_low = (m_low & 0x7FFF) << 1;
    }
    // Here the ends start with 10 and 01 and draw together without agreeing on the top bit. The
    // second bit is dropped and counted instead. This keeps the range above 0x4000, more than the
    // 16382 symbols of the widest static context, so none of its slices comes out empty.
    if ((m_high & 0x4000) == 0) {
        while (m_low & 0x4000) {
            m_high = ((m_high & 0x7FFF) << 1) | 0x8001;
            m_low = (m_low & 0xBFFF) << 1;
            ++m_underflow;
            if (m_high & 0x4000)
                break;
        }
    }
    // Reading passes just the settled bits. Underflow bits stay ahead of the position until a
    // later symbol settles them, and DecodeTarget jumps over them.
    return write ? IFX_OK : Skip(bits);
}

// The 16 bits the encoder's interval is read against: the bit at the position,
// then, past the pending underflow bits, the next 15.
std::uint32_t CIFXBitStream::DecodeTarget(std::uint32_t t) const {
    std::uint32_t code = PeekBit(0) << 15;
    for (std::uint32_t k = 1; k <= 15; ++k)
        code |= PeekBit(static_cast<std::uint64_t>(m_underflow) + k) << (15 - k);
    const std::uint32_t range = m_high - m_low + 1;
    // The inverse of the scaling in Narrow: at the full interval with t = 256, a code of 0x8000
    // gives (0x8001 * 256 - 1) / 0x10000 = 128.
    return ((code - m_low + 1) * t - 1) / range;
}

IFXRESULT CIFXBitStream::PutRawByte(std::uint8_t byte) {
    // The coder settles the highest bit first while plain bits go out lowest first, so the byte is
    // mirrored. At the full interval both ways give the same bits: 0x01 becomes symbol 0x80, whose
    // interval 0x8000 to 0x80FF shifts out a 1 and seven 0s.
    if (!IsIdle())
        return Narrow(Reverse(byte), 1, 256, true);
    for (int i = 0; i < 8; ++i) {
        const IFXRESULT r = PutBit((byte >> i) & 1u);
        if (IFXFAILURE(r))
            return r;
    }
    return IFX_OK;
}

IFXRESULT CIFXBitStream::GetRawByte(std::uint8_t* byte) {
    IFXRESULT r = EnsureWords();
    if (IFXFAILURE(r))
        return r;
    // The reader's interval matches the writer's at this point, so both take the same branch as in
    // PutRawByte.
    if (!IsIdle()) {
        const std::uint32_t symbol = DecodeTarget(256);
        r = Narrow(symbol, 1, 256, false);
        *byte = Reverse(static_cast<std::uint8_t>(symbol));
        return r;
    }
    std::uint8_t b = 0;
    for (std::uint32_t i = 0; i < 8; ++i)
        b = static_cast<std::uint8_t>(b | (PeekBit(i) << i));
    *byte = b;
    return Skip(8);
}

IFXRESULT CIFXBitStream::PutRaw(std::uint32_t value, int bytes) {
    IFXRESULT r = IFX_OK;
    // Lowest byte first: 0x1234 as two bytes goes out as 0x34, 0x12. Bytes above the given width
    // are dropped.
    for (int i = 0; i < bytes && IFXSUCCESS(r); ++i)
        r = PutRawByte(static_cast<std::uint8_t>(value >> (8 * i)));
    return r;
}

IFXRESULT CIFXBitStream::GetRaw(std::uint32_t* value, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        std::uint8_t b = 0;
        const IFXRESULT r = GetRawByte(&b);
        if (IFXFAILURE(r))
            return r;
        v |= static_cast<std::uint32_t>(b) << (8 * i);
    }
    *value = v;
    return IFX_OK;
}

IFXRESULT CIFXBitStream::AlignToNibble() {
    const IFXRESULT r = EnsureWords();
    if (IFXFAILURE(r))
        return r;
    // Rounds up to a multiple of 4: an offset of 5 becomes 8, and 29 becomes 32, the start of the
    // next word.
    m_offset = (m_offset + 3) & ~3u;
    if (m_offset == 32) {
        m_offset = 0;
        ++m_index;
    }
    return EnsureWords();
}

IFXRESULT CIFXBitStream::AlignToWord() {
    const IFXRESULT r = EnsureWords();
    if (IFXFAILURE(r))
        return r;
    if (m_offset != 0) {
        m_offset = 0;
        ++m_index;
    }
    return EnsureWords();
}

IFXRESULT CIFXBitStream::PutU8(std::uint32_t value) {
    return PutRaw(value, 1);
}

IFXRESULT CIFXBitStream::PutU16(std::uint32_t value) {
    return PutRaw(value, 2);
}

IFXRESULT CIFXBitStream::PutU32(std::uint32_t value) {
    return PutRaw(value, 4);
}

IFXRESULT CIFXBitStream::PutI32(std::int32_t value) {
    return PutRaw(static_cast<std::uint32_t>(value), 4);
}

IFXRESULT CIFXBitStream::PutF32(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return PutRaw(bits, 4);
}

IFXRESULT CIFXBitStream::PutString(const IFXString& value) {
    if (!value.HasBuffer())
        return IFX_E_NOT_INITIALIZED;
    const std::uint32_t length = value.GetStoredLength() - 1u;
    IFXRESULT r = PutU16(length);
    for (std::uint32_t i = 0; i < length && IFXSUCCESS(r); ++i)
        r = PutRawByte(static_cast<std::uint8_t>(value.Raw()[i]));
    return r;
}

IFXRESULT CIFXBitStream::GetU8(std::uint8_t* value) {
    if (!value)
        return IFX_E_INVALID_POINTER;
    // GetRaw leaves v at 0 on failure, so the caller's variable is then set to 0; GetU32 leaves it
    // unchanged.
    std::uint32_t v = 0;
    const IFXRESULT r = GetRaw(&v, 1);
    *value = static_cast<std::uint8_t>(v);
    return r;
}

IFXRESULT CIFXBitStream::GetU16(std::uint16_t* value) {
    if (!value)
        return IFX_E_INVALID_POINTER;
    std::uint32_t v = 0;
    const IFXRESULT r = GetRaw(&v, 2);
    *value = static_cast<std::uint16_t>(v);
    return r;
}

IFXRESULT CIFXBitStream::GetU32(std::uint32_t* value) {
    if (!value)
        return IFX_E_INVALID_POINTER;
    return GetRaw(value, 4);
}

IFXRESULT CIFXBitStream::GetI32(std::int32_t* value) {
    if (!value)
        return IFX_E_INVALID_POINTER;
    std::uint32_t v = 0;
    const IFXRESULT r = GetRaw(&v, 4);
    *value = static_cast<std::int32_t>(v);
    return r;
}

IFXRESULT CIFXBitStream::GetF32(float* value) {
    if (!value)
        return IFX_E_INVALID_POINTER;
    std::uint32_t v = 0;
    const IFXRESULT r = GetRaw(&v, 4);
    std::memcpy(value, &v, sizeof v);
    return r;
}

IFXRESULT CIFXBitStream::GetString(IFXString* value) {
    if (!value)
        return IFX_E_INVALID_POINTER;
    std::uint16_t length = 0;
    IFXRESULT r = GetU16(&length);
    std::string text;
    for (std::uint32_t i = 0; i < length && IFXSUCCESS(r); ++i) {
        std::uint8_t b = 0;
        r = GetRawByte(&b);
        text += static_cast<char>(b);
    }
    if (IFXFAILURE(r))
        return r;
    // Assign gets a plain C string, so the text ends at the first zero byte. The converter, if
    // set, then works in place on the result.
    r = value->Assign(text.c_str());
    if (IFXSUCCESS(r) && m_converter)
        r = m_converter->ConvertText(value, value);
    return r;
}

IFXRESULT CIFXBitStream::SetStringConverter(LanguageToolsInterface* converter) {
    // Retaining the new converter before releasing the old one means that setting the same object
    // again does not drop its last reference.
    if (converter)
        converter->Retain();
    IFXRelease(m_converter);
    m_converter = converter;
    return IFX_OK;
}

IFXRESULT CIFXBitStream::TakeDataBlock(DataBlockInterface** block) {
    if (!block)
        return IFX_E_INVALID_POINTER;
    DataBlockInterface* made = nullptr;
    IFXRESULT r = IFXCreateComponent(CID_CIFXDataBlock, IID_DataBlockInterface, &made);
    if (IFXSUCCESS(r))
        r = AlignToNibble();
    // A partly filled byte counts in full: index 2 and offset 12 give 8 + 19 / 8 = 10 bytes.
    const std::uint32_t size = m_index * 4 + (m_offset + 7) / 8;
    if (IFXSUCCESS(r))
        r = made->SetSize(size);
    std::uint8_t* data = nullptr;
    if (IFXSUCCESS(r))
        r = made->GetData(&data);
    if (IFXFAILURE(r)) {
        IFXRelease(made);
        return r;
    }
    for (std::uint32_t i = 0; i < size; ++i)
        data[i] = static_cast<std::uint8_t>(m_words[i / 4] >> (8 * (i % 4)));
    *block = made;
    return IFX_OK;
}

IFXRESULT CIFXBitStream::SetDataBlock(DataBlockInterface* block) {
    if (!block)
        return IFX_E_INVALID_POINTER;
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    IFXRESULT r = block->GetSize(&size);
    if (IFXSUCCESS(r))
        r = block->GetData(&data);
    if (IFXFAILURE(r))
        return r;
    try {
        // The five spare zero words give the decoder something to look at past the last byte.
        m_words.assign((static_cast<std::size_t>(size) + 3) / 4 + 5, 0);
    } catch (const std::bad_alloc&) {
        m_broken = true;
        return IFX_E_OUT_OF_MEMORY;
    }
    for (std::uint32_t i = 0; i < size; ++i)
        m_words[i / 4] |= static_cast<std::uint32_t>(data[i]) << (8 * (i % 4));
    // The reader must start from the same full interval as a new writer, or the first symbol would
    // decode wrongly.
    m_index = 0;
    m_offset = 0;
    m_high = 0xFFFF;
    m_low = 0;
    m_underflow = 0;
    return IFX_OK;
}

// Creates the context on first use with the limit set at that moment, so both sides must have the
// same limit by then. The table holds pointers, so growing it does not move the histograms.
IFXRESULT CIFXBitStream::GetHistogram(std::uint32_t context, Histogram** histogram) {
    if (m_broken)
        return IFX_E_OUT_OF_MEMORY;
    try {
        if (context >= m_contexts.size())
            m_contexts.resize(context + 37);
        if (!m_contexts[context])
            m_contexts[context] = std::make_unique<Histogram>(m_countLimit);
    } catch (const std::bad_alloc&) {
        m_broken = true;
        return IFX_E_OUT_OF_MEMORY;
    }
    *histogram = m_contexts[context].get();
    return IFX_OK;
}

IFXRESULT CIFXBitStream::EncodeSymbol(std::uint32_t context, std::uint32_t symbol, bool* escaped) {
    if (IsStatic(context)) {
        // Context 1280 has 256 symbols: 1 to 255 go out as they are, while 0 and those from 256 up
        // become the escape. Context 1025 has just the escape, which takes no bits.
        const std::uint32_t range = context - 1024;
        *escaped = symbol == 0 || symbol >= range;
        return Narrow(*escaped ? 0 : symbol, 1, range, true);
    }
    Histogram* h = nullptr;
    IFXRESULT r = GetHistogram(context, &h);
    if (IFXFAILURE(r))
        return r;
    const std::uint32_t total = h->Total();
    *escaped = symbol == 0 || h->Count(symbol) == 0;
    if (*escaped)
        symbol = 0;
    // Coding uses the counts as they stood before this symbol, since the decoder can update its
    // own only after reading it.
    r = Narrow(h->Below(symbol), h->Count(symbol), total, true);
    if (IFXFAILURE(r))
        return r;
    try {
        h->Update(symbol);
    } catch (const std::bad_alloc&) {
        m_broken = true;
        return IFX_E_OUT_OF_MEMORY;
    }
    return IFX_OK;
}

IFXRESULT CIFXBitStream::DecodeSymbol(std::uint32_t context, std::uint32_t* symbol) {
    IFXRESULT r = EnsureWords();
    if (IFXFAILURE(r))
        return r;
    if (IsStatic(context)) {
        const std::uint32_t range = context - 1024;
        *symbol = DecodeTarget(range);
        return Narrow(*symbol, 1, range, false);
    }
    Histogram* h = nullptr;
    r = GetHistogram(context, &h);
    if (IFXFAILURE(r))
        return r;
    const std::uint32_t total = h->Total();
    std::uint32_t below = 0;
    *symbol = h->Find(DecodeTarget(total), &below);
    r = Narrow(below, h->Count(*symbol), total, false);
    if (IFXFAILURE(r))
        return r;
    try {
        h->Update(*symbol);
    } catch (const std::bad_alloc&) {
        m_broken = true;
        return IFX_E_OUT_OF_MEMORY;
    }
    return IFX_OK;
}

IFXRESULT CIFXBitStream::PutCompressed(std::uint32_t context, std::uint32_t value, int bytes) {
    if (context == 0 || context >= kIFXRawContext)
        return PutRaw(value, bytes);
    const std::uint32_t symbol = value + 1; // wraps for 0xFFFFFFFF: always an escape
    bool escaped = false;
    IFXRESULT r = EncodeSymbol(context, symbol, &escaped);
    if (IFXFAILURE(r) || !escaped)
        return r;
    r = PutRaw(value, bytes);
    if (IFXFAILURE(r))
        return r;
    // EncodeSymbol has counted the escape; now the new symbol is counted too, so that its next use
    // can be coded directly. Static contexts learn nothing.
    if (!IsStatic(context)) {
        Histogram* h = nullptr;
        r = GetHistogram(context, &h);
        if (IFXFAILURE(r))
            return r;
        try {
            h->Update(symbol);
        } catch (const std::bad_alloc&) {
            m_broken = true;
            return IFX_E_OUT_OF_MEMORY;
        }
    }
    return IFX_W_ESCAPE;
}

IFXRESULT CIFXBitStream::GetCompressed(std::uint32_t context, std::uint32_t* value, int bytes) {
    if (context == 0 || context >= kIFXRawContext)
        return GetRaw(value, bytes);
    std::uint32_t symbol = 0;
    IFXRESULT r = DecodeSymbol(context, &symbol);
    if (IFXFAILURE(r))
        return r;
    if (symbol != 0) {
        *value = symbol - 1;
        return IFX_OK;
    }
    r = GetRaw(value, bytes);
    if (IFXFAILURE(r))
        return r;
    if (!IsStatic(context)) {
        Histogram* h = nullptr;
        r = GetHistogram(context, &h);
        if (IFXFAILURE(r))
            return r;
        try {
            // Must match the second update in PutCompressed, or the two histograms drift apart and
            // later symbols decode wrongly. 0xFFFFFFFF wraps to 0 here as it does there.
            h->Update(*value + 1);
        } catch (const std::bad_alloc&) {
            m_broken = true;
            return IFX_E_OUT_OF_MEMORY;
        }
    }
    return IFX_W_ESCAPE;
}

IFXRESULT CIFXBitStream::PutCompressedU32(std::uint32_t context, std::uint32_t value) {
    return PutCompressed(context, value, 4);
}

IFXRESULT CIFXBitStream::PutCompressedU16(std::uint32_t context, std::uint32_t value) {
    // The mask keeps both histograms alike. Without it 0x10005 would make symbol 0x10006 here,
    // while the reader, getting 5 from the two raw bytes, would count symbol 6.
    return PutCompressed(context, value & 0xFFFFu, 2);
}

IFXRESULT CIFXBitStream::PutCompressedU8(std::uint32_t context, std::uint32_t value) {
    return PutCompressed(context, value & 0xFFu, 1);
}

IFXRESULT CIFXBitStream::GetCompressedU32(std::uint32_t context, std::uint32_t* value) {
    if (!value)
        return IFX_E_INVALID_POINTER;
    return GetCompressed(context, value, 4);
}

IFXRESULT CIFXBitStream::GetCompressedU16(std::uint32_t context, std::uint16_t* value) {
    if (!value)
        return IFX_E_INVALID_POINTER;
    std::uint32_t v = 0;
    const IFXRESULT r = GetCompressed(context, &v, 2);
    *value = static_cast<std::uint16_t>(v);
    return r;
}

IFXRESULT CIFXBitStream::GetCompressedU8(std::uint32_t context, std::uint8_t* value) {
    if (!value)
        return IFX_E_INVALID_POINTER;
    // A 32-bit local takes the result before it is cut to the caller's width; it stays 0 if
    // decoding fails.
    std::uint32_t v = 0;
    const IFXRESULT r = GetCompressed(context, &v, 1);
    *value = static_cast<std::uint8_t>(v);
    return r;
}

IFXRESULT CIFXBitStream::SetCountLimit(std::uint32_t limit) {
    m_countLimit = limit;
    return IFX_OK;
}
