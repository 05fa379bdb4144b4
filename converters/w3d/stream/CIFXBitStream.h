// The fields of one block turned into bytes. Raw values are little-endian;
// compressed values go through a 16-bit range coder with adaptive contexts
// (1 to 1024, histograms grown on use) and static ones (1025 to 17406, equally
// likely symbols). The coder is never flushed: a block ends with a raw U32 0,
// which carries the last symbols out.
#pragma once

#include "converters/w3d/stream/BitStreamInterface.h"
#include "converters/w3d/base/IFXComponent.h"

#include <memory>
#include <vector>

class CIFXBitStream : public IFXComponentT<BitStreamInterface> {
public:
    CIFXBitStream();
    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;

    IFXRESULT AlignToNibble() override;
    IFXRESULT AlignToWord() override;
    IFXRESULT PutU8(std::uint32_t value) override;
    IFXRESULT PutU16(std::uint32_t value) override;
    IFXRESULT PutU32(std::uint32_t value) override;
    IFXRESULT PutI32(std::int32_t value) override;
    IFXRESULT PutF32(float value) override;
    IFXRESULT PutString(const IFXString& value) override;
    IFXRESULT GetU8(std::uint8_t* value) override;
    IFXRESULT GetU16(std::uint16_t* value) override;
    IFXRESULT GetU32(std::uint32_t* value) override;
    IFXRESULT GetI32(std::int32_t* value) override;
    IFXRESULT GetF32(float* value) override;
    IFXRESULT GetString(IFXString* value) override;
    IFXRESULT SetStringConverter(LanguageToolsInterface* converter) override;
    IFXRESULT TakeDataBlock(DataBlockInterface** block) override;
    IFXRESULT SetDataBlock(DataBlockInterface* block) override;
    IFXRESULT PutCompressedU32(std::uint32_t context, std::uint32_t value) override;
    IFXRESULT PutCompressedU16(std::uint32_t context, std::uint32_t value) override;
    IFXRESULT PutCompressedU8(std::uint32_t context, std::uint32_t value) override;
    IFXRESULT GetCompressedU32(std::uint32_t context, std::uint32_t* value) override;
    IFXRESULT GetCompressedU16(std::uint32_t context, std::uint16_t* value) override;
    IFXRESULT GetCompressedU8(std::uint32_t context, std::uint8_t* value) override;
    IFXRESULT SetCountLimit(std::uint32_t limit) override;

protected:
    ~CIFXBitStream() override;

private:
    class Histogram;

    IFXRESULT EnsureWords();
    IFXRESULT PutBit(std::uint32_t bit);
    std::uint32_t PeekBit(std::uint64_t ahead) const;
    IFXRESULT Skip(std::uint64_t bits);
    bool IsIdle() const { return m_high == 0xFFFF && m_low == 0 && m_underflow == 0; }

    // Narrows the coder to [c, c + f) of t; writes the bits it shifts out, or
    // when reading skips them. Answers the number of bits.
    IFXRESULT Narrow(std::uint32_t c, std::uint32_t f, std::uint32_t t, bool write);
    std::uint32_t DecodeTarget(std::uint32_t t) const;

    IFXRESULT PutRawByte(std::uint8_t byte);
    IFXRESULT GetRawByte(std::uint8_t* byte);
    IFXRESULT PutRaw(std::uint32_t value, int bytes);
    IFXRESULT GetRaw(std::uint32_t* value, int bytes);

    IFXRESULT GetHistogram(std::uint32_t context, Histogram** histogram);
    // Encodes the symbol in its context; *escaped tells whether the escape went
    // out instead.
    IFXRESULT EncodeSymbol(std::uint32_t context, std::uint32_t symbol, bool* escaped);
    IFXRESULT DecodeSymbol(std::uint32_t context, std::uint32_t* symbol);
    IFXRESULT PutCompressed(std::uint32_t context, std::uint32_t value, int bytes);
    IFXRESULT GetCompressed(std::uint32_t context, std::uint32_t* value, int bytes);

    std::vector<std::uint32_t> m_words;
    std::uint32_t m_index = 0;
    std::uint32_t m_offset = 0;
    std::uint32_t m_high = 0xFFFF;
    std::uint32_t m_low = 0;
    std::uint32_t m_underflow = 0;
    std::vector<std::unique_ptr<Histogram>> m_contexts;
    std::uint32_t m_countLimit = 0x1FFF;
    LanguageToolsInterface* m_converter = nullptr;
    // A stream whose memory ran out is not used again.
    bool m_broken = false;
};
