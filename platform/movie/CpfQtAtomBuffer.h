// Bytes of a QuickTime file in the making: every number big-endian, and
// atoms whose 32-bit size is filled in when they are closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

class CpfQtAtomBuffer {
public:
    // A four-character code from its text ("moov"); shorter texts are padded with blanks.
    static constexpr std::uint32_t FourCC(std::string_view code) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = (value << 8) | static_cast<unsigned char>(i < code.size() ? code[i] : ' ');
        return value;
    }

    void Put8(std::uint8_t value) { m_bytes.push_back(value); }
    void Put16(std::uint16_t value);
    void Put32(std::uint32_t value);
    void Put64(std::uint64_t value);
    void PutFourCC(std::string_view code) { Put32(FourCC(code)); }
    // IEEE 754 single precision.
    void PutFloat32(float value);
    // 16.16 fixed point.
    void PutFixed32(double value);
    // 8.8 fixed point.
    void PutFixed16(double value);
    // count zero bytes.
    void PutZeros(std::size_t count) { m_bytes.insert(m_bytes.end(), count, 0); }
    void PutBytes(const std::uint8_t* data, std::size_t count);
    void PutBytes(const std::vector<std::uint8_t>& data) { PutBytes(data.data(), data.size()); }
    // A length byte and up to 255 characters, padded with zeros to total bytes
    // when total is larger.
    void PutPascalString(std::string_view text, std::size_t total = 0);

    // Opens an atom of the type; returns where it starts, for EndAtom.
    std::size_t BeginAtom(std::uint32_t type);
    std::size_t BeginAtom(std::string_view type) { return BeginAtom(FourCC(type)); }
    // Writes the atom's size, header included. False when it passes 32 bits.
    bool EndAtom(std::size_t start);
    // Overwrites four bytes at an earlier position.
    void Patch32(std::size_t position, std::uint32_t value);

    std::size_t GetSize() const { return m_bytes.size(); }
    const std::vector<std::uint8_t>& GetBytes() const { return m_bytes; }
    std::vector<std::uint8_t>&& TakeBytes() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};
