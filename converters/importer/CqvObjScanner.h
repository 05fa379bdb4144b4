// Splits a Wavefront OBJ file into tokens; the matcher is generated from
// Obj.l. Tokens are those of the generated ObjParser.h.
#pragma once

#include "converters/importer/CqvTokenScanner.h"
#include "converters/importer/SqvScanValue.h"

#include <string>

class CqvObjScanner : public CqvTokenScanner {
public:
    explicit CqvObjScanner(std::FILE* input);
    ~CqvObjScanner() override;

    // The next token (0 at the end of the input) with its value.
    int NextToken(SqvScanValue* value);
    // The text of the token just matched.
    std::string GetText() const;

    // From now on the matcher reads the given bytes (kept by the caller), then
    // sees the end of its input, in its start state; ServeInput(nullptr, 0)
    // goes back to reading the file.
    void ServeInput(const char* data, std::size_t size);
    // Reads the file itself, as the matcher would (counted; a read error fails).
    int ReadFile(char* buffer, int maximum) { return CqvTokenScanner::ReadInput(buffer, maximum); }
    int ReadInput(char* buffer, int maximum) override;

private:
    void* m_scanner = nullptr;
    bool m_serving = false;
    const char* m_served = nullptr;
    std::size_t m_servedLeft = 0;
};
