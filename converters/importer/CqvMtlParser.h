// Recognises the statements of a Wavefront MTL file and drives a
// CqvMaterialParsed. The grammar is generated from Mtl.y.
#pragma once

#include "converters/importer/CqvMtlScanner.h"

#include <cstdio>

class CqvMaterialParsed;

class CqvMtlParser {
public:
    CqvMtlParser(std::FILE* input, CqvMaterialParsed* target);
    CqvMtlParser(const CqvMtlParser&) = delete;
    CqvMtlParser& operator=(const CqvMtlParser&) = delete;
    virtual ~CqvMtlParser() = default;

    // As CqvObjParser::Parse.
    int Parse();

    virtual void ReportError(const char* message);
    virtual int NextToken(SqvScanValue* value);

    CqvMaterialParsed* GetTarget() const { return m_target; }
    int GetLine() const { return m_scanner.GetLine(); }
    int GetTokenLine() const { return m_scanner.GetTokenLine(); }

private:
    CqvMtlScanner m_scanner;
    CqvMaterialParsed* m_target;
};
