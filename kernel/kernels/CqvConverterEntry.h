// One import format: the name shown in the dialogs, the file extension
// without its dot ("*" when the descriptor names none), and the converter
// program's file name as its descriptor gives it (empty for the built-in
// formats, which need no converter).
#pragma once

#include "foundation/text/CqvString.h"

class CqvConverterEntry {
public:
    CqvConverterEntry() = default;
    CqvConverterEntry(const CqvString& name, const CqvString& extension, const CqvString& command)
        : m_name(name), m_extension(extension), m_command(command) {}
    virtual ~CqvConverterEntry() = default;

    CqvString m_name;
    CqvString m_extension = "*";
    CqvString m_command;
};
