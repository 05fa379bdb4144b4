// Menus and the message catalogue: the framework's standard command ids map to
// catalogue messages, and menus are relabelled with the catalogue's texts.
#pragma once

#include <cstdint>

class QMenu;

// The message of a command: the table's message for a standard command, the
// command id itself otherwise (the program's own commands are their own
// message ids).
std::int32_t CommandToMessage(std::int32_t commandId);
// Puts the standard commands' texts and the idle prompt "Ready" into the
// catalogue where it has none of its own, so a translated catalogue keeps its
// texts.
void RegisterCommandMessages();
// Relabels every item of the menu and of its sub-menus with the catalogue's
// menu texts; items without one keep their caption. Answers true.
bool RelabelMenu(QMenu* menu);
