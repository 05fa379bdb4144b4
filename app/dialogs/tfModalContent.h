// Runs an owner-drawn dialog content modally in a dialog of its own, for the
// small dialogs that commands open before they act.
#pragma once

#include "foundation/text/CqvString.h"

#include <cstdint>
#include <functional>

class CgdModalWidget;
class CpfWnd;
class CtkDialog;

// The content is owned from here on. True on OK; a dialog whose window could
// not be made counts as cancelled. onOk runs after OK while the content still
// lives, so the caller reads its result there. group -1 keeps the content's
// own data group; otherwise edits of that command's values are reset first
// and committed on OK.
bool tfRunModalContent(CgdModalWidget* content, int width, int height, const CqvString& caption,
                       CpfWnd* parent, std::int32_t group = -1, const std::function<void()>& onOk = {});

// Called once each such dialog shows, with its content and window (tests).
using tfModalContentShownHook = std::function<void(CgdModalWidget&, CtkDialog&)>;
void tfSetModalContentShownHook(tfModalContentShownHook hook);
