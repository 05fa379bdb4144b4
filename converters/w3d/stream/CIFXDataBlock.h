// One finished block: a type, a priority and a byte buffer the block owns.
#pragma once

#include "converters/w3d/stream/DataBlockInterface.h"
#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/stream/ReadInterface.h"
#include "converters/w3d/stream/WriteInterface.h"

#include <vector>

// One object stands behind all three interfaces, and its single GetSize answers for both
// DataBlockInterface and ReadInterface.
class CIFXDataBlock : public IFXComponentT<DataBlockInterface, ReadInterface, WriteInterface> {
public:
    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;

    IFXRESULT SetSize(std::uint32_t size) override;
    IFXRESULT GetSize(std::uint32_t* size) override;
    IFXRESULT SetBlockType(std::uint32_t type) override;
    IFXRESULT GetBlockType(std::uint32_t* type) override;
    IFXRESULT GetData(std::uint8_t** data) override;
    std::uint32_t GetPriority() override { return m_priority; }
    IFXRESULT SetPriority(std::uint32_t priority) override;

    IFXRESULT ReadBytes(std::uint8_t* destination, std::uint32_t offset, std::uint32_t count) override;
    IFXRESULT QueryUnsupported(std::uint32_t* out) override;

    IFXRESULT WriteBytes(const std::uint8_t* data, std::uint32_t position, std::uint32_t count) override;

private:
    // Raises the capacity only; callers set m_size themselves once it has succeeded.
    IFXRESULT Grow(std::uint64_t capacity);

    // Bytes in use, never more than m_data.size().
    std::uint32_t m_size = 0;
    std::uint32_t m_type = 0;
    std::vector<std::uint8_t> m_data; // its size is the capacity
    // Applies until SetPriority is called. CIFXBlockPriorityQueue reads the priority once, in Add,
    // so changing it afterwards does not move a queued block.
    std::uint32_t m_priority = 256;
};
