// A stream over a byte source that keeps half of its window when it slides,
// so the text readers can step back over what they have just read.
#pragma once

#include <cstdint>

#include "zur/streams/CPlxStream.h"

namespace AvZur {

class CPlxByteSource;

class CPlxBufferedReader final : public CPlxStream {
public:
    static constexpr int kWindow = 1024;

    // A null source fails.
    explicit CPlxBufferedReader(CPlxByteSource* source);
    CPlxBufferedReader(const CPlxBufferedReader&) = delete;
    CPlxBufferedReader& operator=(const CPlxBufferedReader&) = delete;
    virtual ~CPlxBufferedReader() = default;

    bool getName(char*, int) override { return false; }
    CPlxStream* openStream(const char*, int) override { return nullptr; }
    void release() override { delete this; }
    void setFileType(unsigned int, unsigned int) override {}
    int read(void* buffer, int count) override;
    int write(const void*, int) override { return 0; }
    int getPosition() override;
    // Only within the bytes the window holds; anything else throws, so a
    // reader never goes on from a wrong place.
    int setPosition(int position) override;
    int isValid() override { return 1; }

    int Cursor() const { return m_cursor; }

private:
    CPlxByteSource* m_source;
    unsigned char m_window[kWindow];
    int m_cursor = 0;
    int m_fill = 0;
    std::int64_t m_position = 0;
};

} // namespace AvZur
