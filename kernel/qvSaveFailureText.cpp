/*
 * Turns a failed write into a sentence for the user. Only the path comes in: the platform layer
 * names the kind of failure, the switch picks a text for it, and the bare file name replaces %s,
 * so the folder is left out of the message.
 */
#include "kernel/qvSaveFailureText.h"

#include "foundation/files/PathUtils.h"
#include "kernel/qvMessageText.h"
#include "platform/files/pfRegularFile.h"

CqvString qvSaveFailureText(const CqvString& path) {
    const char* text = nullptr;
    switch (pf::DiagnoseWriteFailure(path.ToCharString())) {
    case pf::WriteFailure::kReadOnlyFile:
        // Returns from inside the switch because its text comes through qvMessageText under a
        // number; the other kinds hold plain literals and share the return at the end.
        return qvFormatMessage(
            qvMessageText(1000010,
                          "%s: This file exists with Read Only attributes. Please use another file name."),
            {GetFileName(path)});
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
    return qvFormatMessage(CqvString(text), {GetFileName(path)});
}
