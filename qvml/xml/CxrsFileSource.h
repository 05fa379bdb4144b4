// Library input source over a local file, opened by its 8-bit path as it stands:
// no URL handling, no network, no transcoding of the path.
#pragma once

#include <xercesc/sax/InputSource.hpp>

#include <cstdio>
#include <string>

class CxrsFileSource : public xercesc::InputSource
{
public:
    explicit CxrsFileSource(std::string path);
    xercesc::BinInputStream* makeStream() const override;

    // Opens a regular file for reading, never waiting on a FIFO; null with the
    // reason in why when the path names nothing readable or not a regular
    // file (a FIFO or device would block or never end).
    static std::FILE* OpenRegular(const std::string& path, std::string& why);
    // What a file of this st_mode is, for messages: "a folder", "a FIFO", ...
    static std::string KindOfFile(unsigned mode);

private:
    class Stream;
    std::string m_path;
};
