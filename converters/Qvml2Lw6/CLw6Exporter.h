// Writes a QVML scene as a LightWave 6 scene file (".lws") and, beside it,
// one LWO2 object file per mesh object: the locators as null objects, the
// shots as the keys of one camera with a zoom envelope, and per object its
// points in world coordinates mirrored in x, its polygons by material, one
// surface per material and, with textures, UV maps, clips and image blocks.
//
// All files of one export are one save: each is finished under a temporary
// name, and all are renamed into place only when all were written.
#pragma once

#include "converters/exporter/CGenericTranslator.h"

#include <cstdint>
#include <set>
#include <string>

class CLw6Exporter : public CGenericTranslator {
public:
    CLw6Exporter() = default;
    ~CLw6Exporter() override = default;

    // 0 when every file was written; 1 when the document is not a scene the
    // exporter can serve; 2 when a file could not be written (then no file
    // was replaced).
    int ExportDocument(CqvmlDocument* document, const CqvString& outputPath, unsigned char f1,
                       unsigned char f2, unsigned char f3, unsigned char f4, unsigned char f5,
                       int f6) override;
    CqvString DefaultExtension() const override { return CqvString(".lws"); }

    // A name on a scene-file line: the characters that would end or split it become "_".
    static std::string SceneName(std::string text);

    int writeLwsScene(std::string& scene);
    int writeLwsNullObject(std::string& scene, int i);
    int writeLwsCamera(std::string& scene);
    // Appends the object's entry to the scene text and builds its LWO2 file
    // in lwo; file is the object file's name (no folder).
    int writeLwo2Object(std::string& scene, int o, std::string& lwo, std::string& file);

    // Big-endian fields of LWO2, appended to a byte buffer.
    static void writeChunkId(std::string& out, const char* name);
    static void writeU2(std::string& out, std::uint32_t value);
    static void writeU4(std::string& out, std::uint32_t value);
    static void writeF4(std::string& out, float value);
    // Texts longer than kMaxS0Length bytes are cut to it.
    static constexpr std::size_t kMaxS0Length = 1023;
    static void writeS0(std::string& out, const std::string& text);
    static void writeVX(std::string& out, std::uint32_t value);

private:
    // The object file's name for object o: unique in this export, never a
    // path out of the output folder.
    std::string ObjectFileName(int o);

    std::set<std::string> m_fileNames;
};
