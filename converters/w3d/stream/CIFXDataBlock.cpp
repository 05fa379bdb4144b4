/*
 * The length of the vector is the capacity and m_size says how many of its bytes count as data.
 * SetSize and WriteBytes enlarge the vector through Grow, and nothing here shrinks it. ReadBytes
 * is bounded by m_size, not by the capacity. GetData exposes the vector's own storage, so a
 * pointer from it can dangle after a call that grows the block.
 */
#include "converters/w3d/stream/CIFXDataBlock.h"

#include <cstring>
#include <limits>
#include <new>

IFXRESULT CIFXDataBlock::GetInterface(const IFXGUID& id, void** out) {
    // Three bases lead to BaseInterface, so a cast has to choose one. Using the DataBlockInterface
    // path gives the same pointer for each query of the base identity.
    return IFXAnswerInterface(id, out,
                              {{&IID_DataBlockInterface, static_cast<DataBlockInterface*>(this)},
                               {&IID_BaseInterface, static_cast<DataBlockInterface*>(this)},
                               {&IID_ReadInterface, static_cast<ReadInterface*>(this)},
                               {&IID_WriteInterface, static_cast<WriteInterface*>(this)}});
}

// The 64-bit parameter lets callers pass a sum that exceeds 32 bits and have it refused here.
// Existing bytes are kept and added ones are zero.
IFXRESULT CIFXDataBlock::Grow(std::uint64_t capacity) {
    // Capacities are 32-bit; a block never grows past them.
    if (capacity > std::numeric_limits<std::uint32_t>::max())
        return IFX_E_OUT_OF_MEMORY;
    try {
        m_data.resize(static_cast<std::size_t>(capacity), 0);
    } catch (const std::bad_alloc&) {
        return IFX_E_OUT_OF_MEMORY;
    }
    return IFX_OK;
}

IFXRESULT CIFXDataBlock::SetSize(std::uint32_t size) {
    if (size > m_data.size()) {
        const IFXRESULT r = Grow(size);
        if (IFXFAILURE(r))
            return r;
    }
    // Shrinking moves only this number. Bytes 7, 8, 9 cut to size 2 still hold the 9, which shows
    // again when the size goes back to 3.
    m_size = size;
    return IFX_OK;
}

IFXRESULT CIFXDataBlock::GetSize(std::uint32_t* size) {
    if (!size)
        return IFX_E_INVALID_POINTER;
    *size = m_size;
    return IFX_OK;
}

IFXRESULT CIFXDataBlock::SetBlockType(std::uint32_t type) {
    m_type = type;
    return IFX_OK;
}

IFXRESULT CIFXDataBlock::GetBlockType(std::uint32_t* type) {
    if (!type)
        return IFX_E_INVALID_POINTER;
    *type = m_type;
    return IFX_OK;
}

IFXRESULT CIFXDataBlock::GetData(std::uint8_t** data) {
    if (!data)
        return IFX_E_INVALID_POINTER;
    *data = m_data.empty() ? nullptr : m_data.data();
    return IFX_OK;
}

IFXRESULT CIFXDataBlock::SetPriority(std::uint32_t priority) {
    m_priority = priority;
    return IFX_OK;
}

IFXRESULT CIFXDataBlock::ReadBytes(std::uint8_t* destination, std::uint32_t offset, std::uint32_t count) {
    if (!destination)
        return IFX_E_INVALID_POINTER;
    // The sum is taken in 64 bits: offset 0xFFFFFFFF with count 2 would wrap to 1 in 32 bits and
    // pass. A range that runs past the end copies nothing, not even the part that exists.
    if (static_cast<std::uint64_t>(offset) + count > m_size)
        return IFX_W_READ_BEYOND_DATA;
    if (count)
        std::memcpy(destination, m_data.data() + offset, count);
    return IFX_OK;
}

IFXRESULT CIFXDataBlock::QueryUnsupported(std::uint32_t* out) {
    return out ? IFX_E_UNSUPPORTED : IFX_E_INVALID_POINTER;
}

IFXRESULT CIFXDataBlock::WriteBytes(const std::uint8_t* data, std::uint32_t position, std::uint32_t count) {
    if (!data)
        return IFX_E_INVALID_POINTER;
    const std::uint64_t end = static_cast<std::uint64_t>(position) + count;
    if (end > m_data.size()) {
        // The spare 4096 bytes let a series of small appends run without a resize for each.
        // Writing 3 bytes at position 10 of a 6-byte buffer gives end 13 and capacity 4109.
        const IFXRESULT r = Grow(end + 4096);
        if (IFXFAILURE(r))
            return r;
    }
    if (count)
        std::memcpy(m_data.data() + position, data, count);
    // The size only rises here, so overwriting earlier bytes keeps it. A write past the old end
    // also brings the gap before it into the data.
    if (end > m_size)
        m_size = static_cast<std::uint32_t>(end);
    return IFX_OK;
}
