// The options text of a scene: the database name, background, atmosphere,
// ambient colour, cameras, sequences, panoramas, links, view objects, and on
// reading the heliodon, sun study and output settings keys.
#pragma once

#include <string>

namespace AvZur {

class CCamera;
class CPlxMgr;
class CPlxTextReader;
class CPlxTextWriter;
class CRenderOutput;
class CPlxRenderSettings;

// The value forms of a key, as the key table lists them.
enum EOptionCheck { eCheckNone = 0, eCheckBackground = 1, eCheckVersion = 2 };

class COPTIO;

struct COptionKey {
    const char* names[2]; // the key and its synonym (null when none)
    // One letter a value: i integer, r real, c colour, s signed colour, v
    // vector, t text; "" for a flag; "R" for a record of another reader.
    const char* values;
    EOptionCheck check;
    int expected; // the background kind or version code the key expects
    void (*action)(COPTIO& io, CPlxMgr& manager);
};

class COPTIO {
public:
    // The sun study, still render, VR panorama, animation and VR object
    // output pairs, in the order they are applied.
    enum EPair { eSunStudy = 0, eStill = 1, eVrPano = 2, eAnimation = 3, eVrObject = 4, ePairCount = 5 };
    static constexpr int kMaxUnknownWarnings = 100;

    COPTIO(CPlxTextReader* reader, CPlxTextWriter* writer) : m_reader(reader), m_writer(writer) {}

    void read(CPlxMgr& manager);
    void write(CPlxMgr& manager, int flag);
    // Throws the writer's refusal ("You must create ...") when the manager
    // cannot be written; nothing is written.
    static void checkWritable(CPlxMgr& manager);

    void setOutputName(int pair, const std::string& text) { m_names[pair] = text; }
    void setOutputFolder(int pair, const std::string& text) { m_folders[pair] = text; }
    void applyOutputPath(int pair, CPlxRenderSettings& target) const;

    static const COptionKey* keys();
    static int keyCount();

    CPlxTextReader& reader() { return *m_reader; }
    // The flags word of an older camera entry.
    static void setCameraFlags(CCamera& camera, int flags);
    int version() const { return m_version; }

private:
    void banner(const char* title);
    CPlxTextReader* m_reader;
    CPlxTextWriter* m_writer;
    int m_unused = 0;
    bool m_unusedFlag = false;
    int m_version = 2;
    std::string m_names[ePairCount];
    std::string m_folders[ePairCount];
};

} // namespace AvZur
