// Reads and writes the node records of a property's surface tree: one line
// per node, depth-first, each node before its children, indented by its depth.
#pragma once

namespace AvZur {

class CChessNode;
class CColorNode;
class CMapNode;
class CPlxTextReader;
class CPlxTextWriter;
class CTCENode;
class CTNode;

class CTCENodeIO {
public:
    // Trees deeper than this are refused when read.
    static constexpr int kMaxDepth = 256;

    // One of the two may be null; the version is the database format (3 or 4
    // for chess records).
    CTCENodeIO(CPlxTextReader* reader, CPlxTextWriter* writer, int version)
        : m_reader(reader), m_writer(writer), m_version(version)
    {
    }

    // A new node with the given parent, filled from the records that follow;
    // the caller owns it.
    CTCENode* readChild(CTCENode* parent) { return readChild(parent, 0); }
    void writeChild(CTCENode* node, int depth);

private:
    CTCENode* readChild(CTCENode* parent, int depth);
    void readMap(CMapNode& node);
    void readT(CTNode& node);
    void readColor(CColorNode& node);
    void readChess(CChessNode& node, int depth);
    void writeMap(CMapNode& node);
    void writeT(CTNode& node);
    void writeColor(CColorNode& node);
    void writeChess(CChessNode& node);
    // A missing child is written as a colour node with its defaults, so the
    // tree reads back.
    void writeChildOrDefault(CTCENode* child, int depth);

    CPlxTextReader* m_reader;
    CPlxTextWriter* m_writer;
    int m_version;
};

// The chess node records, on the same reader, writer and version.
using CChessNodeIO = CTCENodeIO;

} // namespace AvZur
