// The library's byte stream over an ordinary file, opened in binary mode.
#pragma once

#include "zur/manager/CPlx.h"

#include <cstdio>
#include <string>

namespace AvZur {

class CPlxFileStream final : public CPlxStream {
public:
    // Mode 0 reads, any other value writes (created or truncated). Throws
    // std::runtime_error "Unable to open file" when the file cannot be opened.
    CPlxFileStream(const char* path, int mode);
    // Takes an open file; the stream answers names and opens neighbours as if
    // it had been opened on namePath (a temporary file standing in for it).
    CPlxFileStream(std::FILE* file, const char* namePath);
    ~CPlxFileStream();
    CPlxFileStream(const CPlxFileStream&) = delete;
    CPlxFileStream& operator=(const CPlxFileStream&) = delete;

    // A converter program calls this once: every file its run reads (the
    // scene and the database beside it) is then never written over.
    static void ProtectFilesRead() { s_protectRead = true; }

    // The name after the last "/" or "\"; size counts the terminating NUL.
    bool getName(char* buffer, int size) override;
    // A file of the same folder; null on any failure.
    CPlxStream* openStream(const char* name, int forWriting) override;
    void release() override;
    void setFileType(unsigned int fileType, unsigned int creator) override;
    int read(void* buffer, int count) override;
    // The number of bytes written; a short write is reported and remembered.
    int write(const void* buffer, int count) override;
    // -1 on failure and beyond what 32 bits reach.
    int getPosition() override;
    // 0 on success.
    int setPosition(int position) override;

    virtual void reportError(const char* message);

    // True once a write, a seek or the final flush failed.
    bool HasFailed() const { return m_failed; }
    // The system's error number of the first failure that gave one, else 0.
    int GetError() const { return m_error; }
    // Flushes and syncs the file to disk, then closes it; false when any
    // byte may be missing.
    bool Close();

private:
    static inline bool s_protectRead = false;
    std::FILE* m_file = nullptr;
    std::string m_path;
    bool m_failed = false;
    int m_error = 0;
};

} // namespace AvZur
