// Writes a QVML scene as one VRML 97 world: the object hierarchy as nested
// Transform nodes with one Shape per material, one Viewpoint per shot, and
// the first shot's panorama as a textured cube (or its background image as a
// plane) round the first camera. Only the panorama images go into the
// texture folder; material textures are referred to by their stored names.
#pragma once

#include "converters/exporter/CGenericTranslator.h"

#include <string>

class CqvAtomicTextFile;

class CWrlExporter : public CGenericTranslator {
public:
    CWrlExporter() = default;
    ~CWrlExporter() override = default;

    // 0 when the file was written; 1 when the document is not a scene the
    // exporter can serve; 2 when the file cannot be opened or written (an
    // older file then stays as it was).
    int ExportDocument(CqvmlDocument* document, const CqvString& outputPath, unsigned char f1,
                       unsigned char f2, unsigned char f3, unsigned char f4, unsigned char f5,
                       int f6) override;
    CqvString DefaultExtension() const override { return CqvString(".wrl"); }

    // A VRML node name made of text: every character a name cannot hold (and
    // the blank and parentheses) becomes "_", a name that would begin with a
    // digit, "+" or "-", or be a keyword, gets a leading "_".
    static std::string NodeName(const std::string& text);
    // Text as the content of a VRML string: UTF-8, with '"' and '\' escaped.
    static std::string StringText(const std::string& text);

    // The factor applied to every position, from the nearest and farthest
    // distance of a scene vertex to the first camera.
    static double SceneScale(double nearDistance, double farDistance);

private:
    // StringText of an image name, with a warning when it is not UTF-8.
    std::string UrlText(const std::string& url) const;
    void WriteNode(int n);
    void WriteShapes(int n, int o);
    void WriteViewpoint(int s, const std::string& description);
    void WriteNavigation();
    void WritePanoramaTransform(const char* name);
    void WritePanoramaCube();
    void WritePanoramaPlane();
    void WriteFaceShape(const char* name, const int (&corners)[4], const CqvString& image);
    void Flush(bool always = false);

    CqvAtomicTextFile* m_out = nullptr;
    std::string m_text;
    unsigned m_depth = 0;
    double m_scale = 1.0;
    double m_near = 1.0;
    double m_far = 1.0;
    double m_minNear = 2.0;
    double m_maxFar = 10000.0;
};
