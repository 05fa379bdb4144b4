/*
 * Encodes an image as JPEG through libjpeg, whose errors come back to Run as a long jump. Save
 * gets the pixels in a grey or colour type, opens the file and passes both to Run by way of an
 * Encode, which lives in Save's frame and so outlasts the jump. Whether Run finishes or not, Save
 * then destroys the compressor and closes the file.
 */
#include "image/files/CqvJPGSaver.h"

#include <csetjmp>
#include <cstring>

#include "image/files/qvImageFile.h"
#include "image/files/qvJpegError.h"
#include "image/files/qvSaverFile.h"

namespace {

const int kTypes[][2] = {{1, 1}, {2, 2}, {4, 2}, {8, 1}, {16, 2}, {32, 2}};

struct Encode {
    jpeg_compress_struct info;
    qvJpegError error;
    const CqvImage* image = nullptr;
    const CqvJPGSaver* saver = nullptr;
};

bool Run(Encode& e, std::FILE* file) {
    if (setjmp(e.error.jump))
        return false;
    jpeg_create_compress(&e.info);
    jpeg_stdio_dest(&e.info, file);
    const CqvImage& img = *e.image;
    const bool grey = img.GetType() == 1;
    e.info.image_width = static_cast<JDIMENSION>(img.GetWidth());
    e.info.image_height = static_cast<JDIMENSION>(img.GetHeight());
    e.info.input_components = grey ? 1 : 3;
    e.info.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR; // the byte order of CqvColor
    // Derives its defaults from in_color_space, so that is set before the call; the options come
    // after it, since it would reset them.
    jpeg_set_defaults(&e.info);
    jpeg_set_quality(&e.info, e.saver->m_quality, TRUE);
    e.info.optimize_coding = e.saver->m_optimize ? TRUE : FALSE;
    if (e.saver->m_smoothing > 0)
        e.info.smoothing_factor = e.saver->m_smoothing > 100 ? 100 : e.saver->m_smoothing;
    if (e.saver->m_progressive)
        jpeg_simple_progression(&e.info);
    jpeg_start_compress(&e.info, TRUE);
    while (e.info.next_scanline < e.info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(qvImageRow(img, static_cast<int>(e.info.next_scanline)));
        jpeg_write_scanlines(&e.info, &row, 1);
    }
    jpeg_finish_compress(&e.info);
    return true;
}

} // namespace

CqvClonable* CqvJPGSaver::Clone() const {
    return new CqvJPGSaver(*this);
}

bool CqvJPGSaver::Save(const CqvImage& image, const CqvString& path) {
    qvSaveSource source;
    if (!qvPrepareSave(image, kTypes, 6, source))
        return false;
    std::FILE* file = std::fopen(path.ToCharString(), "wb");
    if (!file)
        return false;
    Encode e;
    // Zeroed so that jpeg_destroy_compress has a defined struct to work on; the error manager goes
    // in before Run, as creating the compressor may already report through it.
    std::memset(&e.info, 0, sizeof e.info);
    e.info.err = qvJpegInstallErrors(e.error);
    e.image = source.image;
    e.saver = this;
    const bool ok = Run(e, file);
    jpeg_destroy_compress(&e.info);
    return qvCloseChecked(file) && ok;
}
