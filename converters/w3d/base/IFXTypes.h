// Identifiers and result codes of the Shockwave 3D writer's components.
#pragma once

#include <cstdint>

using IFXRESULT = std::int32_t;

// A 16-byte class or interface id in the usual GUID layout.
struct IFXGUID {
    std::uint32_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    std::uint8_t data4[8];

    // The id as four little-endian 32-bit words, as ids are compared and hashed.
    std::uint32_t Word(int k) const {
        // Words 0 and 1 cover data1 to data3, and words 2 and 3 cover the halves of data4. Any
        // other k reads the last word.
        switch (k) {
        case 0:
            return data1;
        case 1:
            // data2 fills the low half: 0x3E3D and 0x4435 give 0x44353E3D.
            return static_cast<std::uint32_t>(data2) | (static_cast<std::uint32_t>(data3) << 16);
        default: {
            const std::uint8_t* b = data4 + (k == 2 ? 0 : 4);
            // The lowest address becomes the lowest byte, whatever the machine's byte order: 9D 18
            // 33 13 gives 0x1333189D.
            return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                   (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
        }
        }
    }
};

inline bool operator==(const IFXGUID& a, const IFXGUID& b) {
    // The four words cover all 16 bytes, so ids are equal only when every field matches.
    for (int k = 0; k < 4; ++k)
        if (a.Word(k) != b.Word(k))
            return false;
    return true;
}

constexpr IFXRESULT IFXCode(std::uint32_t bits) {
    // Keeps the bit pattern, so a code with the top bit set becomes negative. The success and
    // failure tests below rest on that sign.
    return static_cast<IFXRESULT>(bits);
}

inline constexpr IFXRESULT IFX_OK = 0;
inline constexpr IFXRESULT IFX_E_UNDEFINED = IFXCode(0x80000000u);
inline constexpr IFXRESULT IFX_E_UNSUPPORTED = IFXCode(0x80000001u);
inline constexpr IFXRESULT IFX_E_OUT_OF_MEMORY = IFXCode(0x80000002u);
inline constexpr IFXRESULT IFX_E_FILE = IFXCode(0x80000003u);
inline constexpr IFXRESULT IFX_E_BAD_INDEX = IFXCode(0x80000004u);
inline constexpr IFXRESULT IFX_E_INVALID_POINTER = IFXCode(0x80000005u);
inline constexpr IFXRESULT IFX_E_INVALID_VALUE = IFXCode(0x80000006u);
inline constexpr IFXRESULT IFX_E_ALREADY_INITIALIZED = IFXCode(0x80000007u);
inline constexpr IFXRESULT IFX_E_NOT_INITIALIZED = IFXCode(0x80000008u);
inline constexpr IFXRESULT IFX_E_CONVERSION = IFXCode(0x80000009u);
inline constexpr IFXRESULT IFX_E_WRITE_FAILED = IFXCode(0x8000000Bu);
inline constexpr IFXRESULT IFX_E_NOT_FOUND = IFXCode(0x8000000Du);
inline constexpr IFXRESULT IFX_E_COMPONENT_NOT_REGISTERED = IFXCode(0x80002000u);
inline constexpr IFXRESULT IFX_E_PALETTE_END = IFXCode(0x82030001u);
inline constexpr IFXRESULT IFX_E_PALETTE_EMPTY_ENTRY = IFXCode(0x82030002u);

// Successes that carry a status.
inline constexpr IFXRESULT IFX_W_READ_BEYOND_DATA = IFXCode(0x02040001u);
inline constexpr IFXRESULT IFX_W_LAST_BLOCK = IFXCode(0x02080007u);
// Its top bit is set, so IFXFAILURE holds for it, while the IFX_W_ codes around it count as
// success.
inline constexpr IFXRESULT IFX_E_QUEUE_EMPTY = IFXCode(0x82080008u);
inline constexpr IFXRESULT IFX_W_ESCAPE = IFXCode(0x0208000Eu);
// Differs in value from IFX_W_LAST_BLOCK, so a comparison with one does not catch the other.
inline constexpr IFXRESULT IFX_W_WRITER_LAST_BLOCK = IFXCode(0x020A0007u);

inline bool IFXSUCCESS(IFXRESULT r) {
    // Zero is not the only success: status codes and the 1 from IFXString::Compare pass as well.
    return r >= 0;
}
inline bool IFXFAILURE(IFXRESULT r) {
    return r < 0;
}
