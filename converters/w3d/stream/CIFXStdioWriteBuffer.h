// The ".w3d" output file: bytes written at explicit positions.
#pragma once

#include "converters/w3d/stream/FileInterface.h"
#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/stream/WriteInterface.h"

#include <cstdio>

// Opening and closing go through FileInterface and writing through WriteInterface, both on the
// same object and handle.
class CIFXStdioWriteBuffer : public IFXComponentT<WriteInterface, FileInterface> {
public:
    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT WriteBytes(const std::uint8_t* data, std::uint32_t position, std::uint32_t count) override;
    IFXRESULT OpenFile(const char* path) override;
    IFXRESULT CloseFile() override;

protected:
    ~CIFXStdioWriteBuffer() override;

private:
    // Null while no file is open: WriteBytes then fails with IFX_E_NOT_INITIALIZED, while
    // CloseFile succeeds.
    std::FILE* m_file = nullptr;
};
