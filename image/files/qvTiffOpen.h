// Opens TIFF files with handlers of their own that keep every library message
// quiet; the process-wide handlers are never touched.
#pragma once

#include <tiffio.h>

// mode as for TIFFOpen; null when the file cannot be opened.
TIFF* qvTiffOpen(const char* path, const char* mode);
