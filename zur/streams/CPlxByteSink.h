// Where the document writer and the block writers put their bytes.
#pragma once

namespace AvZur {

class CPlxByteSink {
public:
    // The number of bytes taken; fewer than count is a failed write.
    virtual int Write(const void* bytes, int count) = 0;

protected:
    ~CPlxByteSink() = default;
};

} // namespace AvZur
