// The program's own English text of every message it shows: what the
// catalogue falls back to when the message file is missing or incomplete, and
// the list of ids that a message file must hold.
#pragma once

#include "foundation/text/CqvString.h"

#include <cstdint>
#include <span>

struct CtfBuiltinMessage {
    std::int32_t id;
    const char* text; // UTF-8
};

// Every built-in message, in ascending id order.
std::span<const CtfBuiltinMessage> GetBuiltinMessages();

// Writes the built-in table as a message file that CqvMessageServer::LoadFile
// reads back text for text. The file is replaced only after a complete write;
// false (the old file untouched) when it cannot be written or a text cannot be
// put on one line of that format.
bool WriteMessageFile(const CqvString& path);
