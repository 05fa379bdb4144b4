// The lexical rules shared by every reader of the text databases: blanks,
// "#" comments, integers, reals, texts. Errors that stop a read are
// std::runtime_error; doubtful but usable values are warnings.
#pragma once

#include <cstdint>
#include <string>

#include "zur/base/CPlxColor.h"
#include "zur/streams/CPlxToken.h"
#include "zur/base/CTextBuffer.h"
#include "zur/base/Vector3D.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

class CPlxFloatArray;
class CPlxMgr;
class CPlxStream;

class CPlxTextReader {
public:
    // The manager receives the warnings (none without one); neither is owned.
    CPlxTextReader(CPlxMgr* manager, CPlxStream* stream);
    virtual ~CPlxTextReader();
    CPlxTextReader(const CPlxTextReader&) = delete;
    CPlxTextReader& operator=(const CPlxTextReader&) = delete;

    // Three reals: x, y, z.
    virtual Vector3D readPoint();
    virtual CPlxColor readColor() = 0;
    // Three integers kept within -63 to 63, as signed bytes 1 to 3.
    virtual CPlxColor readSignedColor();
    virtual double readDouble();
    virtual std::int32_t readInt();
    // A new array the caller destroys; a count of -1 is read first.
    virtual CPlxFloatArray* readFloatList(int count) = 0;
    virtual CTextBuffer readWord() = 0;
    // A quoted text, or the rest of the line.
    virtual CTextBuffer readText();
    virtual CPlxToken readToken() = 0;
    AVZUR_RESERVED_SLOTS

    // One byte as 0 to 255, or -1 at the end of the input.
    int readChar();
    void unreadChar();
    int tell();
    void seek(int position);
    void skip(int count);
    // Reads up to and including the next byte c; c, or -1 at the end.
    int skipTo(int c);
    // The next byte that is not blank and not in a comment, or -1 at the end.
    int nextSignificantChar();
    // Whether only spaces and tabs stand before a line end or "#"; the
    // position does not move.
    bool atLineEnd();
    void readString(std::string& out);
    // A text that may carry the "U" mark of UTF-8; without it the text is in
    // the local code page and converted.
    void readStringUtf8(std::string& out);

    CPlxMgr* getManager() const { return m_manager; }
    CPlxStream* getStream() const { return m_stream; }

    Vector3D readVector() { return readPoint(); }
    CPlxColor readColour() { return readColor(); }
    CPlxColor readSignedColour() { return readSignedColor(); }
    std::int32_t readInteger() { return readInt(); }
    double readReal() { return readDouble(); }
    void readQuotedName(std::string& out) { readStringUtf8(out); }
    bool atEndOfLine() { return atLineEnd(); }

protected:
    void warn(const char* text);

private:
    CPlxStream* m_stream;
    CPlxMgr* m_manager;
};

} // namespace AvZur
