// A minimal binary file over a C stream: whole reads and writes, with failures
// raised as CqvFileException, the way the float image's layer form expects of
// its file object.
#pragma once

#include <cstddef>
#include <cstdio>
#include <stdexcept>

class CqvFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CqvFile {
public:
    // The stream stays the caller's; it is neither closed nor flushed here.
    explicit CqvFile(std::FILE* stream) : m_stream(stream) {}

    // The bytes read, fewer only at the end of the file; a stream error throws.
    std::size_t Read(void* buffer, std::size_t count);
    // Writes all bytes or throws.
    void Write(const void* buffer, std::size_t count);

private:
    std::FILE* m_stream;
};
