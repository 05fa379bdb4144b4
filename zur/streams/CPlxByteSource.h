// Where the XML parser and the number scanner take their bytes from.
#pragma once

namespace AvZur {

class CPlxByteSource {
public:
    // Places up to capacity bytes; the number placed (0 at the end).
    virtual int Read(void* buffer, int capacity) = 0;

protected:
    ~CPlxByteSource() = default;
};

} // namespace AvZur
