#include "image/files/qvJpegError.h"

namespace {

[[noreturn]] void ErrorExit(j_common_ptr info) {
    // The manager is the first member, so the record is reached from it.
    std::longjmp(reinterpret_cast<qvJpegError*>(info->err)->jump, 1);
}

void EmitMessage(j_common_ptr, int) {}

void OutputMessage(j_common_ptr) {}

} // namespace

jpeg_error_mgr* qvJpegInstallErrors(qvJpegError& error) {
    jpeg_std_error(&error.manager);
    error.manager.error_exit = ErrorExit;
    error.manager.emit_message = EmitMessage;
    error.manager.output_message = OutputMessage;
    return &error.manager;
}
