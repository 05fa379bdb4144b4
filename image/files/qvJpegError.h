// The JPEG library's error handling for one operation: failures jump back to
// the operation, and no message is ever printed.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

struct qvJpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Installs the silent handlers into error and returns its library manager.
jpeg_error_mgr* qvJpegInstallErrors(qvJpegError& error);
