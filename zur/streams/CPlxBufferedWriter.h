// A stream that collects a block's text and hands it to the document's sink
// in pieces of up to 2048 bytes. It never lets "]]>" through, which would end
// the section early: a blank goes between "]]" and ">".
#pragma once

#include <cstddef>

#include "zur/streams/CPlxStream.h"

namespace AvZur {

class CPlxByteSink;

class CPlxBufferedWriter final : public CPlxStream {
public:
    static constexpr int kCapacity = 2048;

    // A null sink fails.
    explicit CPlxBufferedWriter(CPlxByteSink* sink);
    CPlxBufferedWriter(const CPlxBufferedWriter&) = delete;
    CPlxBufferedWriter& operator=(const CPlxBufferedWriter&) = delete;
    // Sends what is left; a failure here goes unreported (call Flush first).
    virtual ~CPlxBufferedWriter();

    bool getName(char*, int) override { return false; }
    CPlxStream* openStream(const char*, int) override { return nullptr; }
    void release() override { delete this; }
    void setFileType(unsigned int, unsigned int) override {}
    int read(void*, int) override { return 0; }
    // "Can't write character" once the sink takes fewer bytes than given.
    int write(const void* bytes, int count) override;
    int getPosition() override { return 0; }
    int setPosition(int) override { return 0; }
    int isValid() override { return 1; }

    void Flush();
    bool HasFailed() const { return m_failed; }
    int Filled() const { return m_fill; }

private:
    void Emit(const char* bytes, int count);
    void Send(const char* bytes, int count);

    CPlxByteSink* m_sink;
    char m_buffer[kCapacity];
    int m_fill = 0;
    int m_brackets = 0; // "]" ending what was written so far, at most 2
    bool m_failed = false;
};

} // namespace AvZur
