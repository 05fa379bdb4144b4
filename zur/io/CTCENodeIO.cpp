/*
 * Reads and writes a material tree as nested text records, each starting with a kind letter: "m"
 * and "t" have one child, "c" has two and "e" has none. readChild() and writeChild() handle the
 * letter and the nesting and pass the node's own values to one method per kind, which works on the
 * same stream. Children follow directly after their parent's values, so each of those methods must
 * use up exactly its own part. Writing has one form, while the readers also accept shorter or
 * older ones by looking at a token and seeking back when it belongs to what follows.
 */
#include "zur/io/CTCENodeIO.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "zur/materials/CChessNode.h"
#include "zur/materials/CColorNode.h"
#include "zur/materials/CMapNode.h"
#include "zur/streams/CPlxTextReader.h"
#include "zur/streams/CPlxTextWriter.h"
#include "zur/materials/CTNode.h"
#include "zur/base/zurPaths.h"

namespace AvZur {

namespace {

// Lets a unique_ptr give up a node through DestroyNode() instead of delete.
struct NodeDeleter {
    void operator()(CTCENode* node) const { DestroyNode(node); }
};
template <class T>
using OwnedNode = std::unique_ptr<T, NodeDeleter>;

// Only the first letter is compared, so a longer word counts the same as its initial.
char First(const CPlxToken& token) { return token.getText()[0]; }

bool IsNumber(const CPlxToken& token) { return token.getKind() == eTokenNumber; }

} // namespace

CTCENode* CTCENodeIO::readChild(CTCENode* parent, int depth)
{
    // The depth limit bounds the recursion, so a text with endless nesting ends in an exception
    // and does not use up the stack.
    if (!m_reader || depth > kMaxDepth)
        throw std::runtime_error("Error in CTCENodeIO::readChild()!");
    const CTextBuffer word = m_reader->readWord();
    // Only the first letter of the word picks the kind.
    switch (word.c_str()[0]) {
    case 'c': {
        // In each case the node is owned here until release(), so a throw while its values or
        // children are read destroys it.
        OwnedNode<CChessNode> node(new CChessNode(parent));
        readChess(*node, depth);
        return node.release();
    }
    case 'e': {
        OwnedNode<CColorNode> node(new CColorNode(parent));
        readColor(*node);
        return node.release();
    }
    case 'm': {
        OwnedNode<CMapNode> node(new CMapNode(parent));
        readMap(*node);
        // The child's record starts where the map's values end, so this must come after readMap().
        // The depth grows by one for each level.
        node->SetChild(readChild(node.get(), depth + 1));
        return node.release();
    }
    case 't': {
        OwnedNode<CTNode> node(new CTNode(parent));
        readT(*node);
        node->SetChild(readChild(node.get(), depth + 1));
        return node.release();
    }
    default:
        throw std::runtime_error("Error in CTCENodeIO::readChild()!");
    }
}

void CTCENodeIO::readMap(CMapNode& node)
{
    CPlxTextReader& in = *m_reader;
    std::string text;
    in.readString(text);
    // An empty reference is written as "": the older form has a quoted
    // folder after its file name, an empty reference has not.
    bool older = text.compare(0, 7, "file://") != 0;
    if (older && text.empty()) {
        // This only looks ahead, as the seek puts the token back. After an empty text, a quoted
        // text means the older form, while "K" or the first number of the origin means the current
        // one.
        const CPlxToken next = in.readToken();
        in.seek(next.getStart());
        older = next.getKind() == eTokenText;
    }
    if (!older) {
        node.setFile(text.c_str());
    } else {
        // The older form: a file name, its folder and an integer.
        std::string folder;
        in.readString(folder);
        node.setFile(pathToFileUrl(joinPath(folder, text)).c_str());
        (void)in.readInt();
    }
    // "K" is written only when the flag is on. Without it, this token is the first number of the
    // origin and goes back.
    CPlxToken token = in.readToken();
    if (std::string(token.getText()) == "K")
        node.setKFlag(true);
    else
        in.seek(token.getStart());
    node.setOrigin(in.readPoint());
    node.setAxisW(in.readPoint());
    node.setAxisU(in.readPoint());
    node.setAxisV(in.readPoint());
    // Stored as read: the setters' limits are not applied.
    const double angle = in.readDouble();
    node.setFactorU(in.readDouble());
    node.setFactorV(in.readDouble());
    node.setValue4(in.readDouble());
    // The two fractions may be missing. In that case the token is already the "X" or "N" mark and
    // both stay at 0.5; otherwise the mark is the token after them.
    double fractionU = 0.5, fractionV = 0.5;
    token = in.readToken();
    if (IsNumber(token)) {
        in.seek(token.getStart());
        fractionU = in.readDouble();
        fractionV = in.readDouble();
        token = in.readToken();
    }
    node.setXFlag(First(token) == 'X');
    // A number follows only after the mark "X"; another letter means that the value is absent. The
    // "Y" mark below works in the same way.
    if (node.getXFlag())
        node.setXValue(in.readDouble());
    token = in.readToken();
    node.setYFlag(First(token) == 'Y');
    if (node.getYFlag())
        node.setYValue(in.readDouble());

    token = in.readToken();
    // A "C" group is the form writeMap() produces: colour, flag, colour, flag, flag. A "T" group
    // turns the first flag on without a mark in the text, and when it has no second colour the
    // first one serves for both.
    if (First(token) == 'C') {
        node.setCColor1(in.readColor());
        node.setCFlag1(First(in.readToken()) == 'Y');
        node.setCColor2(in.readColor());
        node.setCFlag2(First(in.readToken()) == 'Y');
        node.setCFlag3(First(in.readToken()) == 'Y');
    } else if (First(token) == 'T') {
        node.setCFlag1(true);
        node.setCColor1(in.readColor());
        if (IsNumber(in.readToken())) {
            node.setCFlag2(true);
            node.setCFlag3(true);
            node.setCColor2(in.readColor());
        } else {
            node.setCColor2(node.getCColor1());
        }
    }
    // The sense is inverted here: writeMap() writes the negated flag, so "N" in the text means
    // that it is on.
    node.setNFlag(First(in.readToken()) == 'N');
    node.setFlag17(First(in.readToken()) == 'Y');
    // Q, P, M, S, D and C stand for modes 0 to 5, the order of kModes in writeMap(). "P" has no
    // case of its own and gets its 1 from the default, as an unknown letter does.
    switch (First(in.readToken())) {
    case 'C': node.setMode(5); break;
    case 'D': node.setMode(4); break;
    case 'S': node.setMode(3); break;
    case 'M': node.setMode(2); break;
    case 'Q': node.setMode(0); break;
    default: node.setMode(1); break;
    }
    node.setPFlag(First(in.readToken()) == 'P');
    // The mark "I" turns the flag off. When the flag is on there is no mark, and the token is the
    // first number of the next colour, so it goes back.
    token = in.readToken();
    node.setIFlag(First(token) != 'I');
    if (node.getIFlag())
        in.seek(token.getStart());
    node.setColor21(in.readColor());
    token = in.readToken();
    node.setVFlag(First(token) == 'V');
    double vValue = 0.0;
    // Without "V" the token is the first number of the next colour and goes back, and the value is
    // 0.
    if (node.getVFlag())
        vValue = in.readDouble();
    else
        in.seek(token.getStart());
    node.setColor23a(in.readColor());
    node.setColor23b(in.readColor());
    node.setColor23c(in.readColor());
    node.setValue24(in.readDouble());

    // What was read is kept as it stands, past the setters' limits.
    node.m_angle = angle;
    node.m_fractionU = fractionU;
    node.m_fractionV = fractionV;
    node.m_vValue = vValue;
}

void CTCENodeIO::readT(CTNode& node)
{
    CPlxTextReader& in = *m_reader;
    node.setPoint1(in.readPoint());
    node.setPoint2(in.readPoint());
    node.setPoint3(in.readPoint());
    node.setValue(in.readDouble());
    const CPlxToken token = in.readToken();
    in.seek(token.getStart());
    // An older record has no list: the child's kind word follows at once.
    if (token.getKind() != eTokenWord) {
        // The reader hands over a list of its own. Its contents are assigned to the node's list,
        // and it then has to be given up with destroy().
        CPlxFloatArray* list = in.readFloatList(-1);
        *node.getList() = *list;
        list->destroy();
    }
}

void CTCENodeIO::readColor(CColorNode& node)
{
    CPlxTextReader& in = *m_reader;
    node.setColorA(in.readColor());
    node.setColorB(in.readColor());
    node.setColorC(in.readColor());
    node.setColorD(in.readColor());
    const double valueA = in.readDouble();
    const double valueB = in.readDouble();
    // The value kept when the line ends after the two reals above. The node's fifth colour is then
    // left as it was.
    double valueC = 6.0;
    // The line end is what tells a short record from a full one. Without this test the look-ahead
    // would go on into the next line, which belongs to another record.
    if (!in.atLineEnd()) {
        CPlxToken token = in.readToken();
        in.seek(token.getStart());
        if (IsNumber(token)) {
            node.setColorE(in.readColor());
            valueC = in.readDouble();
            // Up to two more numbers on the line (this library writes "0 0") are skipped.
            if (!in.atLineEnd()) {
                // After "6 0 0" both zeros are taken; after "6 0" the line end stops the search
                // after one. A token that is not a number goes back, as it belongs to the next
                // record.
                const int position = in.tell();
                token = in.readToken();
                if (!IsNumber(token)) {
                    in.seek(position);
                } else if (!in.atLineEnd()) {
                    token = in.readToken();
                    if (!IsNumber(token))
                        in.seek(token.getStart());
                }
            }
        }
    }
    // Stored as read, past the setters' limits.
    node.m_valueA = valueA;
    node.m_valueB = valueB;
    node.m_valueC = valueC;
}

void CTCENodeIO::readChess(CChessNode& node, int depth)
{
    CPlxTextReader& in = *m_reader;
    // The points, and the lists below, are numbered from 1.
    for (int i = 1; i <= 6; ++i)
        node.point(i) = in.readPoint();
    CPlxToken token = in.readToken();
    const std::string style = token.getText();
    // A record may lack the style word and its three lists. The token is then already the "S" mark
    // or the pattern letter and is kept for the tests below.
    if (token.getKind() == eTokenWord && (style == "Smoothed" || style == "Boolean")) {
        node.setSmoothed(style == "Smoothed");
        for (int i = 1; i <= 3; ++i) {
            CPlxFloatArray* list = in.readFloatList(25);
            node.list(i) = *list;
            list->destroy();
        }
        // Takes the token after the lists, so that from here on both forms of the record are
        // handled alike.
        token = in.readToken();
    }
    node.setSFlag(token.getKind() == eTokenWord && std::string(token.getText()) == "S");
    // "S" is present only when the flag is on, so a further token is needed only in that case.
    if (node.getSFlag())
        token = in.readToken();
    if (m_version != 3 && m_version != 4)
        throw std::runtime_error("Wrong format in CChessNodeIO!");
    // The pattern letter may be missing. A different token goes back, as it is the kind word of
    // the first child, and the pattern stays as it was. The two cannot be confused, because no
    // kind word starts with "a", "b" or "y".
    const std::string pattern = token.getKind() == eTokenWord ? token.getText() : "";
    if (pattern == "a")
        node.setPattern(2);
    else if (pattern == "b")
        node.setPattern(1);
    else if (pattern == "y")
        node.setPattern(0);
    else
        in.seek(token.getStart());
    // Both children are always expected, the first one before the second, as writeChild() writes
    // them.
    node.SetChild(readChild(&node, depth + 1));
    node.SetSecondChild(readChild(&node, depth + 1));
}

void CTCENodeIO::writeChild(CTCENode* node, int depth)
{
    if (!m_writer || !node)
        throw std::runtime_error("Error in CTCENodeIO::writeChild()!");
    CPlxTextWriter& out = *m_writer;
    // The literals below add one more tab, so depth 0 gives one tab before the letter and depth 2
    // gives three. A negative depth counts as 0.
    const std::string indent(static_cast<std::size_t>(depth < 0 ? 0 : depth), '\t');
    // The first As call that gives a pointer decides the kind letter, and this letter is what
    // readChild() switches on. A new kind of node needs a branch in both methods.
    if (CMapNode* map = node->AsMap()) {
        out.writeString((indent + "\tm\t").c_str());
        writeMap(*map);
        out.writeString("\n");
        writeChildOrDefault(map->GetChild(), depth + 1);
    } else if (CTNode* t = node->AsT()) {
        out.writeString((indent + "\tt\t").c_str());
        writeT(*t);
        out.writeString("\n");
        writeChildOrDefault(t->GetChild(), depth + 1);
    } else if (CChessNode* chess = node->AsChess()) {
        out.writeString((indent + "\tc\t").c_str());
        writeChess(*chess);
        out.writeString("\n");
        writeChildOrDefault(chess->GetChild(), depth + 1);
        writeChildOrDefault(chess->GetSecondChild(), depth + 1);
    } else if (CColorNode* color = node->AsColor()) {
        out.writeString((indent + "\te\t").c_str());
        writeColor(*color);
        out.writeString("\n");
    } else {
        throw std::runtime_error("Error in CTCENodeIO::writeChild()!");
    }
}

// Keeps the text complete: readChild() expects a child after each "m" and "t" record and two after
// a "c", so a missing one cannot just be left out. A default colour node takes its place in the
// text; it lives only during this call and is not attached to the tree.
void CTCENodeIO::writeChildOrDefault(CTCENode* child, int depth)
{
    if (child) {
        writeChild(child, depth);
        return;
    }
    OwnedNode<CColorNode> standIn(new CColorNode(nullptr));
    writeChild(standIn.get(), depth);
}

void CTCENodeIO::writeMap(CMapNode& node)
{
    CPlxTextWriter& out = *m_writer;
    auto point = [&](const Vector3D& p) { out.writePoint(p.x, p.y, p.z); };
    out.writeQuoted(node.getFile());
    out.writeString(" ");
    if (node.getKFlag())
        out.writeString("K ");
    point(node.getOrigin());
    point(node.getAxisW());
    point(node.getAxisU());
    point(node.getAxisV());
    out.writeDouble(node.getAngle());
    out.writeDouble(node.getFactorU());
    out.writeDouble(node.getFactorV());
    out.writeDouble(node.getValue4());
    // The fractions are always written, so the form without them occurs only in reading.
    out.writeDouble(node.getFractionU());
    out.writeDouble(node.getFractionV());
    // An absent value is written as "N" without a number. The reader relies on this, as it takes a
    // number only after "X" or "Y".
    if (node.getXFlag()) {
        out.writeString("X ");
        out.writeDouble(node.getXValue());
    } else {
        out.writeString("N ");
    }
    if (node.getYFlag()) {
        out.writeString("Y ");
        out.writeDouble(node.getYValue());
    } else {
        out.writeString("N ");
    }
    // Always the "C" form; the "T" form is known to the reader only.
    out.writeString("C ");
    out.writeColor(node.getCColor1());
    out.writeBool(node.getCFlag1());
    out.writeColor(node.getCColor2());
    out.writeBool(node.getCFlag2());
    out.writeBool(node.getCFlag3());
    // Negated to match readMap(), where "N" turns the flag on.
    out.writeBool(!node.getNFlag());
    out.writeBool(node.getFlag17());
    // A mode without a letter is written as the reader takes unknown letters.
    static const char* const kModes[] = {"Q ", "P ", "M ", "S ", "D ", "C "};
    const int mode = node.getMode();
    out.writeString(mode >= 0 && mode <= 5 ? kModes[mode] : "P ");
    out.writeString(node.getPFlag() ? "P " : "N ");
    // This mark stands for "off". When the flag is on nothing is written, and the reader knows it
    // by finding the colour's first number here.
    if (!node.getIFlag())
        out.writeString("I ");
    out.writeColor(node.getColor21());
    // Nothing takes the place of a missing "V": the reader sees the next colour's number and uses
    // 0 for the value.
    if (node.getVFlag()) {
        out.writeString("V ");
        out.writeDouble(node.getVValue());
    }
    out.writeColor(node.getColor23a());
    out.writeColor(node.getColor23b());
    out.writeColor(node.getColor23c());
    out.writeDouble(node.getValue24());
}

void CTCENodeIO::writeT(CTNode& node)
{
    CPlxTextWriter& out = *m_writer;
    for (const Vector3D& p : {node.getPoint1(), node.getPoint2(), node.getPoint3()})
        out.writePoint(p.x, p.y, p.z);
    out.writeDouble(node.getValue());
    // The list is always written here; a record without one is accepted only in reading.
    out.writeFloatList(node.getList(), true);
}

void CTCENodeIO::writeColor(CColorNode& node)
{
    CPlxTextWriter& out = *m_writer;
    out.writeColor(node.getColorA());
    out.writeColor(node.getColorB());
    out.writeColor(node.getColorC());
    out.writeColor(node.getColorD());
    out.writeDouble(node.getValueA());
    out.writeDouble(node.getValueB());
    out.writeColor(node.getColorE());
    out.writeDouble(node.getValueC());
    out.writeString("0 0 ");
}

void CTCENodeIO::writeChess(CChessNode& node)
{
    CPlxTextWriter& out = *m_writer;
    for (int i = 1; i <= 6; ++i)
        out.writePoint(node.point(i).x, node.point(i).y, node.point(i).z);
    // One of the two words always stands here, and it tells the reader that the three lists
    // follow.
    out.writeString(node.getSmoothed() ? "Smoothed " : "Boolean ");
    // The record holds exactly 25 values a list: missing ones are 0, more are cut.
    for (int i = 1; i <= 3; ++i) {
        // Filled as a copy, so the node's own list keeps its length. A list of 3 values gives
        // these 3 and 22 zeros; a list of 30 loses its last 5.
        CPlxFloatArray values(25);
        for (int k = 0; k < 25; ++k)
            values.set(k, node.list(i).get(k));
        out.writeFloatList(&values, false);
    }
    if (node.getSFlag())
        out.writeString("S ");
    if (m_version != 3 && m_version != 4)
        throw std::runtime_error("Error writing in CChessNodeIO!");
    const int pattern = node.getPattern();
    // The letter is always written, and a pattern other than 2 or 1 becomes "y", which reads back
    // as 0.
    out.writeString(pattern == 2 ? "a " : pattern == 1 ? "b " : "y ");
}

} // namespace AvZur
