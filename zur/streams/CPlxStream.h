// The bytes of a file, implemented by the library's client (and by the
// library's own section streams). The slot order is part of the contract.
#pragma once

namespace AvZur {

class CPlxStream {
public:
    // The file's name without its folder; false when it does not fit.
    virtual bool getName(char* buffer, int size) = 0;
    // Another file of the same folder, given by its bare name; null when it
    // cannot be opened.
    virtual CPlxStream* openStream(const char* name, int forWriting) = 0;
    // Closes the stream and frees it.
    virtual void release() = 0;
    virtual void setFileType(unsigned int fileType, unsigned int creator) = 0;
    // Up to count bytes; the number read, 0 at the end.
    virtual int read(void* buffer, int count) = 0;
    virtual int write(const void* buffer, int count) = 0;
    // The byte position, -1 on error.
    virtual int getPosition() = 0;
    // 0 on success.
    virtual int setPosition(int position) = 0;
    virtual int isValid() { return 1; }

protected:
    ~CPlxStream() = default;
};

} // namespace AvZur
