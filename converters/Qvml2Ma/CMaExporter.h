// Writes a QVML scene as a Maya ASCII scene: a transform and locator per
// locator, a camera with its image plane per shot, a lambert shading network
// per material and a polygon mesh per object, with per-material face groups.
//
// The file runs as MEL when it is opened: every string written from a name or
// a path is escaped, and every node name holds only letters, digits and "_"
// and is unique in the file, so that each connection reaches its own node.
#pragma once

#include "converters/exporter/CGenericTranslator.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CMaExporter : public CGenericTranslator {
public:
    CMaExporter() = default;
    ~CMaExporter() override = default;

    // 0 when the file was written; 1 when the document is not a scene the
    // exporter can serve; 2 when the file could not be written.
    int ExportDocument(CqvmlDocument* document, const CqvString& outputPath, unsigned char f1,
                       unsigned char f2, unsigned char f3, unsigned char f4, unsigned char f5,
                       int f6) override;
    CqvString DefaultExtension() const override { return CqvString(".ma"); }

    // The version the header names.
    void SetProgramVersion(const CqvString& version) { m_formatVersion = version; }
    // Every character that is not a letter, a digit or "_" made "_".
    static void SanitizeName(std::string& name);
    // The text as a MEL string literal, quotes included.
    static std::string Quote(const std::string& text);

private:
    // A free base for SanitizeName(name): every node name made of it (each
    // prefix + base + suffix pair) is still unused; numbered on repeat. The
    // names are then taken.
    std::string NodeBase(const std::string& name,
                         const std::vector<std::pair<std::string, std::string>>& forms);
    void writeLocators(std::string& text);
    void writeCamera(std::string& text, int s);
    void writeShadingNetworks(std::string& text);
    void writeMesh(std::string& text, int o);

    std::set<std::string> m_nodes;
    std::map<std::string, int> m_nextNumber; // base and forms to the next number to try
    std::vector<std::string> m_materialNodes; // base name per material index
};
