// Lays blocks into the output: an 8-byte head, the data, zero padding to a
// multiple of four, and after every block the file size at offset 12.
#pragma once

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/writers/WriteManagerInterface.h"

class CIFXBlockWriter : public IFXComponentT<BlockWriterInterface> {
public:
    static constexpr std::uint32_t kHeaderBlock = 0x00584649u;
    static constexpr std::uint32_t kHeaderWord = 17;

    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT Open(WriteInterface* buffer) override;
    IFXRESULT WriteBlock(DataBlockInterface* block) override;

protected:
    ~CIFXBlockWriter() override;

private:
    IFXRESULT Put(const std::uint8_t* bytes, std::uint32_t count);

    WriteInterface* m_buffer = nullptr;
    std::uint32_t m_position = 0;
};
