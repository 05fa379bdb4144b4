#include "image/files/qvTiffOpen.h"

namespace {

// Answering 1 keeps the library from passing the message on to the
// process-wide handlers; failures still reach the caller by results.
int Quiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

} // namespace

TIFF* qvTiffOpen(const char* path, const char* mode) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
    TIFF* tif = TIFFOpenExt(path, mode, options);
    TIFFOpenOptionsFree(options);
    return tif;
}
