// What the OBJ and MTL scanners share: their input, the line counter, and the
// hooks the generated matcher calls. A scanner failure (unreadable input, no
// memory) is reported to the caller as CqvScannerFailure, never by ending the
// process.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

class CqvScannerFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CqvTokenScanner {
public:
    // Reads from input, or from the standard input when it is null.
    explicit CqvTokenScanner(std::FILE* input) : m_input(input ? input : stdin) {}
    CqvTokenScanner(const CqvTokenScanner&) = delete;
    CqvTokenScanner& operator=(const CqvTokenScanner&) = delete;
    virtual ~CqvTokenScanner() = default;

    // Text that no rule matches (never for this scanner's rules).
    virtual void Echo(const char* text, std::size_t length);
    // Up to maximum bytes of input; 0 at the end. A read error is a failure.
    virtual int ReadInput(char* buffer, int maximum);
    // Writes the message and a line end to the standard error, then throws.
    [[noreturn]] virtual void FatalError(const char* message);
    // No further input follows the end of the file.
    virtual int AtEndOfInput() { return 1; }

    // 1 plus the number of line ends read so far.
    int GetLine() const { return m_line; }
    // The line on which the last token stands (a line end stands on the line it ends).
    int GetTokenLine() const { return m_lastWasLineEnd ? m_line - 1 : m_line; }
    void CountLine() { ++m_line; }
    // A line end read outside the matcher: counted, and the state left as
    // after a line end token.
    void LineEndRead() {
        ++m_line;
        m_atLineStart = m_lastWasLineEnd = true;
    }

    // Before each refill the matcher carries the unfinished token to the
    // start of its buffer and matches it again: counted here, so that tests
    // can see that reading stays linear in the input's size.
    void NoteCarried(long long bytes) {
        m_bytesCarried += bytes > 0 ? static_cast<unsigned long long>(bytes) : 0;
    }
    unsigned long long GetBytesRead() const { return m_bytesRead; }
    unsigned long long GetBytesCarried() const { return m_bytesCarried; }

protected:
    // A file whose last line has no line end still ends its last statement:
    // true when the next token at the end of the input should be a line end.
    bool NeedsFinalLineEnd(int token, int lineEndToken);

private:
    std::FILE* m_input;
    int m_line = 1;
    bool m_atLineStart = true;
    bool m_finalLineEndGiven = false;
    bool m_lastWasLineEnd = false;
    unsigned long long m_bytesRead = 0;
    unsigned long long m_bytesCarried = 0;
};
