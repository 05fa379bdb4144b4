/*
 * WriteBytes seeks to an absolute position before it writes, so earlier parts of the file can be
 * filled in or replaced later. OpenFile must succeed first, and a null m_file marks the closed
 * state that the methods test for.
 */
#include "converters/w3d/stream/CIFXStdioWriteBuffer.h"

#include <sys/types.h>

IFXRESULT CIFXStdioWriteBuffer::GetInterface(const IFXGUID& id, void** out) {
    return IFXAnswerInterface(id, out,
                              {{&IID_WriteInterface, static_cast<WriteInterface*>(this)},
                               {&IID_BaseInterface, static_cast<WriteInterface*>(this)},
                               {&IID_FileInterface, static_cast<FileInterface*>(this)}});
}

// The result of closing is lost here; a caller that needs to know whether the last bytes arrived
// has to call CloseFile.
CIFXStdioWriteBuffer::~CIFXStdioWriteBuffer() {
    if (m_file)
        std::fclose(m_file);
}

IFXRESULT CIFXStdioWriteBuffer::WriteBytes(const std::uint8_t* data, std::uint32_t position,
                                           std::uint32_t count) {
    if (!data)
        return IFX_E_INVALID_POINTER;
    if (!m_file)
        return IFX_E_NOT_INITIALIZED;
    if (fseeko(m_file, static_cast<off_t>(position), SEEK_SET) != 0)
        return IFX_E_FILE;
    if (std::fwrite(data, 1, count, m_file) != count)
        return IFX_E_WRITE_FAILED;
    return IFX_OK;
}

IFXRESULT CIFXStdioWriteBuffer::OpenFile(const char* path) {
    if (!path)
        return IFX_E_INVALID_POINTER;
    // A file that is still open is closed first, and if that fails the new path is not opened.
    // Mode "wb" empties an existing file.
    if (IFXFAILURE(CloseFile()))
        return IFX_E_FILE;
    m_file = std::fopen(path, "wb");
    return m_file ? IFX_OK : IFX_E_FILE;
}

IFXRESULT CIFXStdioWriteBuffer::CloseFile() {
    if (!m_file)
        return IFX_OK;
    // Closing flushes what stdio still buffers, so a write error may show up only here. The handle
    // is cleared in either case, because it may not be used after fclose.
    const int closed = std::fclose(m_file);
    m_file = nullptr;
    return closed == 0 ? IFX_OK : IFX_E_FILE;
}
