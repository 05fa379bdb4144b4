// Recognises the statements of a Wavefront OBJ file and drives a CqvMeshParsed
// statement by statement. The grammar is generated from Obj.y.
#pragma once

#include "converters/importer/CqvObjScanner.h"

#include <cstdint>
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

    // Lines of the common forms (vertices, normals and texture vertices of
    // plain numbers, faces of plain elements) are read without the matcher,
    // with the same calls on the target; off, every line goes through it.
    void SetLineShortcuts(bool on) { m_shortcuts = on; }

    CqvMeshParsed* GetTarget() const { return m_target; }
    int GetLine() const { return m_scanner.GetLine(); }
    int GetTokenLine() const { return m_scanner.GetTokenLine(); }

private:
    int ParseLines();
    // Hands the statements of the text to the matcher and the grammar.
    int ParseText(const char* data, std::size_t size);
    // Reads a line of a common form (up to its line end) into m_line; false
    // for any other line. UseLine then makes the calls the grammar would.
    bool ReadLine(const char* line, const char* end);
    void UseLine();

    // The line ReadLine read: its kind, numbers or face elements.
    static constexpr int kMaxElements = 64;
    struct SLine {
        enum EKind { kBlank, kVertex, kTextureVertex, kNormal, kFace } kind = kBlank;
        int count = 0;
        int form = 0; // faces: 1 v, 2 v/t, 3 v//n, 4 v/t/n
        double numbers[3] = {};
        std::int32_t parts[kMaxElements][3] = {};
    } m_line;

    CqvObjScanner m_scanner;
    CqvMeshParsed* m_target;
    bool m_shortcuts = true;
};
