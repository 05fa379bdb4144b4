// A file in memory with files beside it, as a client's stream gives the
// library an options file and its database; it can refuse bytes after a
// given count, as a full disk does.
#pragma once

#include <chrono>
#include <map>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "zur/fuzz/ZurMemoryStream.h"

namespace AvZur {

class CZurSceneStream final : public CPlxStream, public CPlxByteSource {
public:
    explicit CZurSceneStream(std::string bytes = std::string()) : m_file(std::move(bytes)) {}

    // Another file of the same folder.
    void AddFile(const std::string& name, std::string bytes) { m_folder[name] = std::move(bytes); }
    // The file that every other name opens.
    void SetAnyFile(std::string bytes)
    {
        m_any = std::move(bytes);
        m_hasAny = true;
    }
    // Takes no more than this many bytes in all; -1 for no limit.
    void SetWriteLimit(long limit) { m_limit = limit; }

    bool getName(char* buffer, int size) override { return m_file.getName(buffer, size); }
    CPlxStream* openStream(const char* name, int forWriting) override
    {
        opened.push_back(name ? name : "");
        const auto found = m_folder.find(name ? name : "");
        if (forWriting || (found == m_folder.end() && !m_hasAny))
            return nullptr;
        auto* stream = new CZurSceneStream(found == m_folder.end() ? m_any : found->second);
        stream->m_owned = true;
        ++openCount;
        return stream;
    }
    void release() override
    {
        if (m_owned)
            delete this;
    }
    void setFileType(unsigned int type, unsigned int creator) override
    {
        fileType = type;
        fileCreator = creator;
    }
    // Each read waits this long first, as a slow disk does.
    void SetReadDelay(std::chrono::milliseconds delay) { m_delay = delay; }
    int read(void* buffer, int count) override
    {
        if (m_delay.count() > 0)
            std::this_thread::sleep_for(m_delay);
        return m_file.read(buffer, count);
    }
    int write(const void* buffer, int count) override
    {
        if (m_limit >= 0 && m_written + count > m_limit)
            count = static_cast<int>(m_limit - m_written);
        if (count <= 0)
            return 0;
        m_written += count;
        return m_file.write(buffer, count);
    }
    int getPosition() override { return m_file.getPosition(); }
    int setPosition(int position) override { return m_file.setPosition(position); }
    int Read(void* buffer, int capacity) override { return read(buffer, capacity); }

    const std::string& bytes() const { return m_file.bytes(); }

    std::vector<std::string> opened;
    int openCount = 0;
    unsigned int fileType = 0;
    unsigned int fileCreator = 0;

private:
    CZurMemoryStream m_file;
    std::map<std::string, std::string> m_folder;
    long m_limit = -1;
    long m_written = 0;
    bool m_owned = false;
    std::string m_any;
    bool m_hasAny = false;
    std::chrono::milliseconds m_delay{0};
};

} // namespace AvZur
