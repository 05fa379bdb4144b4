// Writes a QVML scene as a 3ds max script: one editable mesh per object with
// its texture coordinates, face material ids, a multi-material and a smoothing
// modifier, then one point object per locator and one free camera per shot.
//
// The script runs when it is opened, so every string written from a name or a
// path is escaped, and every variable made from a name carries a prefix of its
// kind and is unique in the file (compared without case, as 3ds max does).
#pragma once

#include "converters/exporter/CGenericTranslator.h"

#include <map>
#include <set>
#include <string>

class CMsExporter : public CGenericTranslator {
public:
    CMsExporter() = default;
    ~CMsExporter() override = default;

    // 0 when the script was written; 1 when the document is not a scene the
    // exporter can serve; 2 when the file could not be written.
    int ExportDocument(CqvmlDocument* document, const CqvString& outputPath, unsigned char f1,
                       unsigned char f2, unsigned char f3, unsigned char f4, unsigned char f5,
                       int f6) override;
    CqvString DefaultExtension() const override { return CqvString(".ms"); }

    // The text as a MAXScript string literal, quotes included.
    static std::string Quote(const std::string& text);
    // Every character of set made "_" (display names).
    std::string Label(std::string text) const;
    // Every character that cannot stand in a MAXScript name made "_".
    static std::string Identifier(const std::string& text);

private:
    // prefix + Identifier(name), numbered on repeat so that no two things
    // share a variable; the same key always gets the same variable.
    std::string Variable(const std::string& key, const std::string& prefix, const std::string& name);
    void writeMesh(std::string& text, int o);
    void writeTextureBlock(std::string& text, int o, const std::string& var);
    void writeMaterialBlock(std::string& text, int o, const std::string& var);
    void writePoints(std::string& text);
    void writeCameras(std::string& text);

    std::string m_labelChars;
    std::map<std::string, std::string> m_variables; // key to variable
    std::set<std::string> m_taken;                  // variables in lower case
    std::map<std::string, int> m_nextNumber;        // base in lower case to its next number
};
