// Writes a sequence as one AVI movie with a compressor of the system (see
// CpfAviCompressors). The first frame fixes the movie's size and pixel type;
// later frames of another size or type are refused. A movie written over an
// existing file replaces it only when Close finishes the movie.
#pragma once

#include <memory>

#include "image/sequences/CqvSequenceSaver.h"
#include "platform/video/CpfAviCompressors.h"

class CpfAviWriter;

class CqvAVISequenceSaver : public CqvSequenceSaver {
public:
    CqvAVISequenceSaver();
    ~CqvAVISequenceSaver() override;

    void SetFrameRate(int framesPerSecond) { m_frameRate = framesPerSecond; }
    int GetFrameRate() const { return m_frameRate; }
    // Lets the user pick the compressor; a cancelled choice changes nothing. 0.
    int ChooseCompressor(void* parentWindow);

    // A closed saver with the same compressor, frame rate and frame counter.
    CqvClonable* Clone() const override;
    int Open(CqvString path) override;
    // Frames go in order only: always -1.
    int SaveFrame(const CqvImage* image, int frame) override;
    int AddFrame(const CqvImage* image) override;
    // Finishes the movie; 0, or the error that kept it from its place.
    int Close() override;
    bool WritesSingleFile() const override { return true; }

private:
    bool m_open = false;
    bool m_formatSet = false;
    int m_frameCounter = 0;
    int m_frameRate = 25;
    pf::CompressorChoice m_choice; // handler 0: none chosen
    std::unique_ptr<CpfAviWriter> m_writer;
    // The format that the first frame fixed.
    int m_type = 0;
    int m_width = 0;
    int m_height = 0;
};
