/*
 * Feeds frames one at a time to a CpfAviWriter, which holds the movie between Open and Close.
 * AddFrame narrows 16-bit pixels, takes the movie's format from the first accepted frame and
 * compares later ones with it. A refused frame leaves the movie open, while an error from the
 * writer aborts and closes it, so Open must come before further frames. The compressor choice and
 * frame rate outlast Close and serve the next movie.
 */
#include "image/sequences/CqvAVISequenceSaver.h"

#include "image/model/CqvImageT.h"
#include "platform/video/CpfAviWriter.h"

namespace {

// Movies hold 8-bit channels: the 16-bit types are narrowed into a copy.
std::unique_ptr<CqvImage> NarrowedCopy(const CqvImage& image) {
    switch (image.GetType()) {
    case 8:
        return std::make_unique<CqvImageT<CqvGrayT<unsigned char>>>(image);
    case 16:
        return std::make_unique<CqvImageT<CqvColor>>(image);
    case 32:
        return std::make_unique<CqvImageT<CqvRGBA>>(image);
    default:
        return nullptr;
    }
}

} // namespace

CqvAVISequenceSaver::CqvAVISequenceSaver() : m_writer(std::make_unique<CpfAviWriter>()) {}

CqvAVISequenceSaver::~CqvAVISequenceSaver() {
    Close();
}

int CqvAVISequenceSaver::ChooseCompressor(void* parentWindow) {
    // The dialog works on a copy, and only a true result stores it. With no handler chosen yet,
    // the copy starts from the defaults.
    pf::CompressorChoice choice = m_choice;
    if (!choice.handler)
        choice = pf::CompressorChoice{};
    if (pf::ChooseCompressor(parentWindow, choice))
        m_choice = choice;
    return 0;
}

// The copy gets its own writer from the constructor and needs its own Open, which sets the copied
// frame counter back to 0. The caller owns the result.
CqvClonable* CqvAVISequenceSaver::Clone() const {
    auto* copy = new CqvAVISequenceSaver;
    copy->m_choice = m_choice;
    copy->m_frameRate = m_frameRate;
    copy->m_frameCounter = m_frameCounter;
    return copy;
}

int CqvAVISequenceSaver::Open(CqvString path) {
    if (m_open)
        Close();
    m_frameCounter = 0;
    // The fallback compressor and its quality go to the writer only; m_choice stays empty, so
    // ChooseCompressor still sees that nothing was chosen.
    const std::uint32_t handler = m_choice.handler ? m_choice.handler : pf::kHandlerVideo1;
    const int quality = m_choice.handler ? m_choice.quality : 7500;
    const int error = m_writer->Open(path.ToCharString(), m_frameRate, handler, quality);
    if (error != 0) {
        Close();
        return error;
    }
    m_open = true;
    return 0;
}

int CqvAVISequenceSaver::SaveFrame(const CqvImage*, int) {
    return -1;
}

int CqvAVISequenceSaver::AddFrame(const CqvImage* image) {
    if (!m_open || !image)
        return -1;
    std::unique_ptr<CqvImage> narrowed = NarrowedCopy(*image);
    // The reference may point into narrowed, which therefore has to live until the frame is
    // written.
    const CqvImage& frame = narrowed ? *narrowed : *image;
    const BITMAPINFOHEADER* header = frame.GetBMI();
    const int type = frame.GetType();
    // Only the types that are bitmaps, and only the format of the first frame.
    if (!header || (type != 1 && type != 2 && type != 4) || !frame.GetBitmapBits())
        return -1;
    if (m_formatSet && (type != m_type || frame.GetWidth() != m_width || frame.GetHeight() != m_height))
        return -1;
    if (!m_formatSet) {
        const int error = m_writer->SetFormat(header);
        if (error != 0) {
            m_writer->Abort();
            Close();
            return error;
        }
        m_formatSet = true;
        m_type = type;
        m_width = frame.GetWidth();
        m_height = frame.GetHeight();
    }
    const int error = m_writer->WriteFrame(frame.GetBitmapBits(), header->biSizeImage);
    ++m_frameCounter;
    if (error != 0) {
        // An unfinished movie never replaces the file at the path.
        m_writer->Abort();
        Close();
    }
    return error;
}

int CqvAVISequenceSaver::Close() {
    // The writer's result is taken first and returned after the state is cleared. With m_formatSet
    // false, the next movie can take another size and type.
    const int error = m_writer->Close();
    m_open = false;
    m_formatSet = false;
    m_type = m_width = m_height = 0;
    return error;
}
