/*
 * Appends data blocks one after another to a byte buffer. Open keeps the buffer and lays down the
 * header block through the same WriteBlock that later serves the caller, so it has to come first.
 * Put appends bytes and moves m_position, from which both the padding and the file size are worked
 * out.
 */
#include "converters/w3d/writers/CIFXBlockWriter.h"

#include "converters/w3d/stream/BitStreamInterface.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/stream/WriteInterface.h"

IFXRESULT CIFXBlockWriter::GetInterface(const IFXGUID& id, void** out) {
    return IFXAnswerInterface(id, out,
                              {{&IID_BlockWriterInterface, static_cast<BlockWriterInterface*>(this)},
                               {&IID_BaseInterface, static_cast<BlockWriterInterface*>(this)}});
}

CIFXBlockWriter::~CIFXBlockWriter() {
    IFXRelease(m_buffer);
}

IFXRESULT CIFXBlockWriter::Open(WriteInterface* buffer) {
    if (!buffer)
        return IFX_E_INVALID_POINTER;
    if (m_buffer)
        return IFX_E_ALREADY_INITIALIZED;
    buffer->Retain();
    m_buffer = buffer;
    m_position = 0;

    BitStreamInterface* stream = nullptr;
    IFXRESULT r = IFXCreateComponent(CID_CIFXBitStream, IID_BitStreamInterface, &stream);
    // The header's data is two words. Behind the 8-byte head the second one falls on offset 12,
    // where WriteBlock stores the file size, so the 0 written here only holds the place.
    if (IFXSUCCESS(r))
        r = stream->PutU32(kHeaderWord);
    if (IFXSUCCESS(r))
        r = stream->PutU32(0);
    DataBlockInterface* header = nullptr;
    if (IFXSUCCESS(r))
        r = stream->TakeDataBlock(&header);
    IFXRelease(stream);
    if (IFXSUCCESS(r))
        r = header->SetBlockType(kHeaderBlock);
    if (IFXSUCCESS(r))
        r = WriteBlock(header);
    IFXRelease(header);
    return r;
}

IFXRESULT CIFXBlockWriter::Put(const std::uint8_t* bytes, std::uint32_t count) {
    const IFXRESULT r = m_buffer->WriteBytes(bytes, m_position, count);
    // The position moves only after a successful write, because the padding and the stored file
    // size depend on it.
    if (IFXSUCCESS(r))
        m_position += count;
    return r;
}

IFXRESULT CIFXBlockWriter::WriteBlock(DataBlockInterface* block) {
    if (!block)
        return IFX_E_INVALID_POINTER;
    if (!m_buffer)
        return IFX_E_NOT_INITIALIZED;
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    IFXRESULT r = block->GetBlockType(&type);
    if (IFXSUCCESS(r))
        r = block->GetSize(&size);
    if (IFXSUCCESS(r))
        r = block->GetData(&data);
    if (IFXFAILURE(r))
        return r;

    BitStreamInterface* stream = nullptr;
    r = IFXCreateComponent(CID_CIFXBitStream, IID_BitStreamInterface, &stream);
    if (IFXSUCCESS(r))
        r = stream->PutU32(type);
    if (IFXSUCCESS(r))
        r = stream->PutU32(size);
    DataBlockInterface* head = nullptr;
    if (IFXSUCCESS(r))
        r = stream->TakeDataBlock(&head);
    IFXRelease(stream);
    std::uint8_t* headBytes = nullptr;
    if (IFXSUCCESS(r))
        r = head->GetData(&headBytes);
    if (IFXSUCCESS(r))
        r = Put(headBytes, 8);
    IFXRelease(head);
    if (IFXSUCCESS(r) && size > 0)
        r = Put(data, size);
    static const std::uint8_t zeros[4] = {0, 0, 0, 0};
    // The size in the head leaves the padding out. After the 16-byte header, a block with 5 bytes
    // of data ends at 16 + 8 + 5 = 29, so three zeros bring it to 32.
    if (IFXSUCCESS(r) && m_position % 4 != 0)
        r = Put(zeros, 4 - m_position % 4);
    if (IFXFAILURE(r))
        return r;
    // Low byte first: a size of 32 becomes 32, 0, 0, 0. The write goes past Put because it must
    // not move the position.
    const std::uint8_t total[4] = {
        static_cast<std::uint8_t>(m_position), static_cast<std::uint8_t>(m_position >> 8),
        static_cast<std::uint8_t>(m_position >> 16), static_cast<std::uint8_t>(m_position >> 24)};
    return m_buffer->WriteBytes(total, 12, 4);
}
