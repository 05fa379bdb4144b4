/*
 * Turns a failed save into a sentence for the user. Both public functions settle on a
 * pf::WriteFailure, either from the error number of the write or by diagnosing the path, and
 * FailureText then words it around the shown name.
 */
#include "kernel/data/qvSaveFailureText.h"

#include "foundation/files/PathUtils.h"
#include "kernel/data/qvMessageText.h"
#include "platform/files/pfRegularFile.h"

#include <cerrno>

namespace {

CqvString FailureText(pf::WriteFailure failure, const CqvString& shownName) {
    const char* text = nullptr;
    switch (failure) {
    case pf::WriteFailure::kReadOnlyFile:
        // Only this text can come from the message catalogue; the other causes use the wording
        // given here.
        return qvFormatMessage(
            qvMessageText(1000010,
                          "%s: This file exists with Read Only attributes. Please use another file name."),
            {shownName});
    case pf::WriteFailure::kMissingFolder:
        text = "%s: The folder of this file does not exist. Please use another location.";
        break;
    case pf::WriteFailure::kFolderNotWritable:
        text = "%s: The folder of this file cannot be written to. Please use another location.";
        break;
    case pf::WriteFailure::kDiskFull:
        text = "%s: There is not enough space on the disk. Please free some space or use another location.";
        break;
    case pf::WriteFailure::kOther:
        text = "%s: This file could not be written. Please use another file name.";
        break;
    }
    // The name goes in as a value, so a percent sign inside it is not taken for a conversion.
    return qvFormatMessage(CqvString(text), {shownName});
}

} // namespace

CqvString qvSaveFailureText(const CqvString& path) {
    return FailureText(pf::DiagnoseWriteFailure(path.ToCharString()), GetFileName(path));
}

CqvString qvSaveFailureText(const CqvString& path, const CqvString& shownName, int error) {
    // The error of the write itself says more than a look at the place
    // afterwards, when the space of what was written is free again.
    switch (error) {
    // An exceeded quota counts as a full disk.
    case ENOSPC:
    case EDQUOT:
        return FailureText(pf::WriteFailure::kDiskFull, shownName);
    case ENOTDIR:
    case EEXIST:
    case EACCES:
    case EPERM:
    case EROFS:
        return FailureText(pf::WriteFailure::kFolderNotWritable, shownName);
    default:
        // An unknown error (0) or one not listed above, such as ENOENT, leaves the cause to be
        // found from the path.
        return FailureText(pf::DiagnoseWriteFailure(path.ToCharString()), shownName);
    }
}
