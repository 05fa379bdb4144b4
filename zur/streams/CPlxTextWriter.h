// Writes the values of the text databases, each followed by one blank, in
// their exact number forms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "zur/base/CPlxColor.h"

namespace AvZur {

class CPlxFloatArray;
class CPlxMgr;
class CPlxStream;

class CPlxTextWriter {
public:
    // The manager may be null; neither is owned.
    CPlxTextWriter(CPlxMgr* manager, CPlxStream* stream);
    CPlxTextWriter(const CPlxTextWriter&) = delete;
    CPlxTextWriter& operator=(const CPlxTextWriter&) = delete;

    // Each returns the number of bytes written.
    virtual int writeBool(bool value);
    virtual int writeFloatList(CPlxFloatArray* list, bool withCount);
    // The bytes as they are; nothing for a null or empty text.
    virtual int writeString(const char* text);
    virtual int writeInt(std::int32_t value);
    virtual int writeDouble(double value);
    virtual int writeSignedColor(const CPlxColor& color);
    virtual int writeColor(const CPlxColor& color);
    virtual int writePoint(double x, double y, double z);

    // A text in double quotes. The text form has no escape, so a double
    // quote inside is written as an apostrophe, with a warning, and the rest
    // of the record still reads.
    int writeQuoted(const std::string& text);

    virtual ~CPlxTextWriter();

    CPlxMgr* getManager() const { return m_manager; }

private:
    int put(const char* bytes, std::size_t count);

    CPlxMgr* m_manager;
    CPlxStream* m_stream;
};

int writeStdString(CPlxTextWriter& writer, const std::string& text);

} // namespace AvZur
