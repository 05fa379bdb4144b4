// Cuts a command text of the message catalogue into its parts: the menu
// label (optionally followed by an accelerator after a backslash-"t" or a real
// tab), the status-bar text and the tool tip, one per line.
#pragma once

#include "foundation/text/CqvString.h"

#include <cstdint>

class CqvLabel {
public:
    // Each answers false and an empty text for id -1 or an unknown id.
    static bool GetMenuLabel(std::int32_t id, CqvString& out);
    static bool GetShortLabel(std::int32_t id, CqvString& out);
    // False too when the first line has no accelerator separator.
    static bool GetAccelerator(std::int32_t id, CqvString& out);
    static bool GetStatusText(std::int32_t id, CqvString& out);
    static bool GetToolTip(std::int32_t id, CqvString& out);
    // Drops every single "&" and turns "&&" into "&".
    static CqvString StripMnemonics(const CqvString& text);
};
