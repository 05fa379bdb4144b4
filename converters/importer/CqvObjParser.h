// Recognises the statements of a Wavefront OBJ file and drives a CqvMeshParsed
// statement by statement. The grammar is generated from Obj.y.
#pragma once

#include "converters/importer/CqvObjScanner.h"

#include <cstdio>

class CqvMeshParsed;

class CqvObjParser {
public:
    CqvObjParser(std::FILE* input, CqvMeshParsed* target);
    CqvObjParser(const CqvObjParser&) = delete;
    CqvObjParser& operator=(const CqvObjParser&) = delete;
    virtual ~CqvObjParser() = default;

    // 0: the input was accepted; 1: a syntax error ended the parse; 2: a list
    // too long for the parser's stacks; 3: the scanner failed. Every failure
    // reaches the target's OnSyntaxError once.
    int Parse();

    // Hands the failure to the target with the line and the last token's text.
    virtual void ReportError(const char* message);
    virtual int NextToken(SqvScanValue* value);

    CqvMeshParsed* GetTarget() const { return m_target; }
    int GetLine() const { return m_scanner.GetLine(); }
    int GetTokenLine() const { return m_scanner.GetTokenLine(); }

private:
    CqvObjScanner m_scanner;
    CqvMeshParsed* m_target;
};
