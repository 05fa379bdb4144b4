/*
 * Checks materials from a single property record up to whole material blocks. Written and Read
 * pass one CPlxProperty through CPropertyDBIO, CDBIO handles lists of them, and Dump turns a
 * property with its node tree into a string so that two can be compared field by field. In the
 * round trips data goes from objects to text and back into fresh objects, and the second text has
 * to match the first. Older record forms, bad input, very deep nesting and truncated files start
 * from text instead. Read reports a runtime_error as null, with the message in an optional string.
 */
#include "zur/materials/CChessNode.h"
#include "zur/materials/CColorNode.h"
#include "zur/files/CDBIO.h"
#include "zur/materials/CMapNode.h"
#include "zur/io/CPropertyDBIO.h"
#include "zur/io/CTCENodeIO.h"
#include "zur/materials/CTNode.h"
#include "zur/tests/ZurTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <stdexcept>

using namespace AvZur;
using zurtest::CRecordingFeedback;

namespace {

std::string FailureOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

std::string Written(CPlxProperty& property, int version = 4)
{
    zurtest::TextOutput out;
    CPropertyDBIO(nullptr, &out.writer).write(property, version);
    return out.text();
}

// A property read from text; null when reading failed.
std::unique_ptr<CPlxProperty> Read(const std::string& text, int version = 4, CPlxMgr* manager = nullptr,
                                   std::string* failure = nullptr)
{
    // The property is local until the read succeeds, so a half-read tree is freed and does not
    // reach the caller.
    zurtest::TextInput in(text, manager);
    auto property = std::make_unique<CPlxProperty>();
    try {
        CPropertyDBIO(&in.reader, nullptr).read(*property, version);
    } catch (const std::runtime_error& e) {
        // failure is written only here; after success it keeps its old content.
        if (failure)
            *failure = e.what();
        return nullptr;
    }
    return property;
}

// Every field of a property and its tree, with full precision.
std::string Dump(CTCENode* node)
{
    char buffer[64];
    std::string out;
    // 17 significant digits keep two different doubles from printing alike; 0.1 gives
    // 0.10000000000000001.
    auto num = [&](double v) {
        std::snprintf(buffer, sizeof buffer, "%.17g ", v);
        out += buffer;
    };
    auto point = [&](const Vector3D& p) {
        num(p.x);
        num(p.y);
        num(p.z);
    };
    auto color = [&](const CPlxColor& c) { out += std::to_string(c[1]) + "," + std::to_string(c[2]) + "," + std::to_string(c[3]) + " "; };
    auto flag = [&](bool b) { out += b ? "1 " : "0 "; };
    // The count goes first, so that an empty list and a list of zeros differ: "[0: ]" against "[1:
    // 0 ]".
    auto list = [&](CPlxFloatArray& l) {
        out += "[" + std::to_string(l.getCount()) + ": ";
        for (int i = 0; i < l.getCount(); ++i)
            num(l.get(i));
        out += "] ";
    };
    // Stands for a missing child, so that a chess node with one child differs from one with two.
    if (!node)
        return "- ";
    // The As methods serve as a type test: a non-null result picks the branch for that kind of
    // node.
    if (CMapNode* m = node->AsMap()) {
        out += std::string("m ") + m->getFile() + " ";
        flag(m->getKFlag());
        for (const Vector3D& p : {m->getOrigin(), m->getAxisW(), m->getAxisU(), m->getAxisV()})
            point(p);
        for (double v : {m->getAngle(), m->getFactorU(), m->getFactorV(), m->getValue4(), m->getFractionU(),
                         m->getFractionV(), m->getXValue(), m->getYValue(), m->getVValue(), m->getValue24()})
            num(v);
        for (bool b : {m->getXFlag(), m->getYFlag(), m->getCFlag1(), m->getCFlag2(), m->getCFlag3(), m->getNFlag(),
                       m->getFlag17(), m->getPFlag(), m->getIFlag(), m->getVFlag()})
            flag(b);
        for (const CPlxColor& c : {m->getCColor1(), m->getCColor2(), m->getColor21(), m->getColor23a(),
                                   m->getColor23b(), m->getColor23c()})
            color(c);
        out += std::to_string(m->getMode()) + "\n";
        // The child's dump follows its parent's, depth first, so the string depends on the shape
        // of the tree as well as on its fields.
        return out + Dump(m->GetChild());
    }
    if (CTNode* t = node->AsT()) {
        out += "t ";
        for (const Vector3D& p : {t->getPoint1(), t->getPoint2(), t->getPoint3()})
            point(p);
        num(t->getValue());
        list(*t->getList());
        return out + "\n" + Dump(t->GetChild());
    }
    if (CChessNode* c = node->AsChess()) {
        out += "c ";
        // Goes to 7 although the record keeps six points: a point 7 that is set shows up as a
        // difference after reading.
        for (int i = 1; i <= 7; ++i)
            point(c->point(i));
        flag(c->getSmoothed());
        flag(c->getSFlag());
        out += std::to_string(c->getPattern()) + " ";
        for (int i = 1; i <= 3; ++i)
            list(c->list(i));
        return out + "\n" + Dump(c->GetChild()) + Dump(c->GetSecondChild());
    }
    // What is no map, t or chess node is taken for a colour node. It has no child to follow, so
    // the recursion ends here.
    CColorNode* e = node->AsColor();
    out += "e ";
    for (const CPlxColor& c : {e->getColorA(), e->getColorB(), e->getColorC(), e->getColorD(), e->getColorE()})
        color(c);
    for (double v : {e->getValueA(), e->getValueB(), e->getValueC()})
        num(v);
    return out + "\n";
}

// The property's own fields come first, then its tree; the bars keep name and URL apart, so "ab"
// with "c" does not look like "a" with "bc".
std::string Dump(CPlxProperty& p)
{
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%d%d%d %.17g %.17g ", p.getOptionA(), p.getOptionB(), p.getOptionC(),
                  p.getValue1(), p.getValue2());
    return std::string(p.getName()) + "|" + p.getURL() + "|" + buffer + "\n" + Dump(p.child());
}

TEST(MaterialsDatabase, Goldens)
{
    // A property as constructed, so this golden pins the defaults.
    CPlxProperty fresh;
    EXPECT_EQ(Written(fresh), zurtest::ReadFile(zurtest::DataPath("property-new.txt")));

    CPlxProperty tree;
    tree.setName("Wood");
    tree.setURL("file:///C|/maps/wood.jpg");
    // The surface makes the nodes, and SetChild puts them in place; the chain built here is map,
    // t, colour.
    CMapNode* map = tree.getSurface()->newMapNode();
    map->setFile("file:///C|/maps/wood.jpg");
    CTNode* t = tree.getSurface()->newTNode();
    map->SetChild(t);
    t->SetChild(tree.getSurface()->newColorNode());
    tree.node()->SetChild(map);
    const std::string treeText = Written(tree);
    EXPECT_EQ(treeText, zurtest::ReadFile(zurtest::DataPath("property-tree.txt")));
    // Each level is indented by one tab more than its parent: one for the map, two for the t node,
    // three for the colour.
    EXPECT_NE(treeText.find("\n\tm\t"), std::string::npos);
    EXPECT_NE(treeText.find("\n\t\tt\t"), std::string::npos);
    EXPECT_NE(treeText.find("\n\t\t\te\t"), std::string::npos);

    CPlxProperty chessProperty;
    CChessNode* chess = chessProperty.getSurface()->newChessNode();
    chess->setPoint1({1, 2, 3});
    chess->setPoint7({7, 7, 7});
    chess->setSmoothed(true);
    // A written chess record holds lists of 25; the writer test further down shows shorter and
    // longer ones brought to that length.
    chess->getList1()->resize(25);
    chess->getList2()->resize(25);
    chess->getList3()->resize(25);
    for (int i = 0; i < 25; ++i)
        chess->getList1()->set(i, i * 0.5f);
    chess->setSFlag(true);
    chess->setPattern(1);
    chess->SetChild(chessProperty.getSurface()->newColorNode());
    CColorNode* second = chessProperty.getSurface()->newColorNode();
    second->setColorA({{0, 1, 2, 3}});
    chess->SetSecondChild(second);
    chessProperty.node()->SetChild(chess);
    EXPECT_EQ(Written(chessProperty), zurtest::ReadFile(zurtest::DataPath("property-chess.txt")));

    // Each golden reads back into the same fields (point 7 is not in the record).
    chess->setPoint7({0, 0, 0});
    for (CPlxProperty* original : {&fresh, &tree, &chessProperty}) {
        const std::string text = Written(*original);
        auto copy = Read(text);
        ASSERT_NE(copy, nullptr);
        // Dump catches a field that is read wrongly; the text comparison can catch one that Dump
        // does not list.
        EXPECT_EQ(Dump(*copy), Dump(*original));
        EXPECT_EQ(Written(*copy), text);
    }
}

// Random trees of every node kind, with every field within its setter's
// range; values are multiples of 1/64, which the six-decimal form holds exactly.
class CRandomTrees {
public:
    // The seed fixes the engine's sequence, so a failing tree can be built again.
    explicit CRandomTrees(unsigned seed) : m_random(seed) {}

    void fill(CPlxProperty& p)
    {
        p.setName(("Material " + std::to_string(pick(0, 999))).c_str());
        p.setURL(pick(0, 1) ? "" : ("file:///C|/maps/" + std::to_string(pick(0, 99)) + ".jpg").c_str());
        p.setOptionA(pick(0, 1));
        p.setOptionB(pick(0, 1));
        p.setOptionC(pick(0, 1));
        p.setValue1(pick(0, 64) / 64.0);
        p.setValue2(pick(0, 6400) / 64.0);
        // Depth 0 gives a single colour node, 6 up to six levels above the leaves.
        p.node()->SetChild(node(p.node(), pick(0, 6)));
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    double real() { return pick(-64000, 64000) / 64.0; }
    double unit() { return pick(0, 64) / 64.0; }
    Vector3D point() { return {real(), real(), real()}; }
    CPlxColor color() { return {{0, std::uint8_t(pick(0, 255)), std::uint8_t(pick(0, 255)), std::uint8_t(pick(0, 255))}}; }
    void list(CPlxFloatArray& l, int count)
    {
        l.resize(count);
        for (int i = 0; i < count; ++i)
            l.set(i, static_cast<float>(pick(-6400, 6400) / 64.0));
    }

    // Returns a new node built with the given parent; linking it by SetChild is left to the
    // caller. A child gets depth - 1, and at depth 0 the kind is fixed to colour, which ends the
    // recursion. Chess nodes branch in two, so depth 6 can give 64 leaves.
    CTCENode* node(CTCENode* parent, int depth)
    {
        const int kind = depth == 0 ? 4 : pick(1, 4);
        if (kind == 4) {
            CColorNode* e = new CColorNode(parent);
            e->setColorA(color());
            e->setColorB(color());
            e->setColorC(color());
            e->setColorD(color());
            e->setColorE(color());
            e->setValueA(pick(0, 640) / 64.0);
            e->setValueB(pick(0, 128) / 64.0);
            e->setValueC(pick(0, 640) / 64.0);
            return e;
        }
        if (kind == 3) {
            CTNode* t = new CTNode(parent);
            t->setPoint1(point());
            t->setPoint2(point());
            t->setPoint3(point());
            t->setValue(real());
            list(*t->getList(), pick(0, 6));
            t->SetChild(node(t, depth - 1));
            return t;
        }
        if (kind == 1) {
            CChessNode* c = new CChessNode(parent);
            // Point 7 stays at its default, as it is not in the record and would differ after
            // reading.
            for (int i = 1; i <= 6; ++i)
                c->point(i) = point();
            c->setSmoothed(pick(0, 1));
            c->setSFlag(pick(0, 1));
            // Stays within 0 to 2; the writer test shows that a 5 comes back as 0.
            c->setPattern(pick(0, 2));
            for (int i = 1; i <= 3; ++i)
                list(c->list(i), 25);
            c->SetChild(node(c, depth - 1));
            c->SetSecondChild(node(c, depth - 1));
            return c;
        }
        CMapNode* m = new CMapNode(parent);
        m->setFile(("file:///C|/m/" + std::to_string(pick(0, 99)) + ".png").c_str());
        m->setKFlag(pick(0, 1));
        m->setOrigin(point());
        m->setAxisW(point());
        m->setAxisU(point());
        m->setAxisV(point());
        m->setAngle(pick(0, 360 * 64) / 64.0);
        m->setFactorU(real());
        m->setFactorV(real());
        m->setValue4(real());
        m->setFractionU(unit());
        m->setFractionV(unit());
        m->setXFlag(pick(0, 1));
        // With the flag off the value stays 0.0, so the comparison does not depend on a value that
        // its flag declares absent. Y and V follow the same rule.
        m->setXValue(m->getXFlag() ? real() : 0.0);
        m->setYFlag(pick(0, 1));
        m->setYValue(m->getYFlag() ? real() : 0.0);
        m->setCColor1(color());
        m->setCFlag1(pick(0, 1));
        m->setCColor2(color());
        m->setCFlag2(pick(0, 1));
        m->setCFlag3(pick(0, 1));
        m->setNFlag(pick(0, 1));
        m->setFlag17(pick(0, 1));
        // Modes 0 to 5 come back as written; mode 7 in the writer test has no letter and comes
        // back as 1.
        m->setMode(pick(0, 5));
        m->setPFlag(pick(0, 1));
        m->setIFlag(pick(0, 1));
        m->setColor21(color());
        m->setVFlag(pick(0, 1));
        m->setVValue(m->getVFlag() ? unit() : 0.0);
        m->setColor23a(color());
        m->setColor23b(color());
        m->setColor23c(color());
        m->setValue24(real());
        m->SetChild(node(m, depth - 1));
        return m;
    }

    std::mt19937 m_random;
};

TEST(MaterialsDatabase, RandomPropertiesWriteReadWriteTheSame)
{
    CRandomTrees random(52);
    CPlxMgr manager;
    for (int i = 0; i < 300; ++i)
        random.fill(*manager.MaterialList()->newZurObject(-1));
    zurtest::TextOutput first;
    CDBIO(&manager, 4, nullptr, &first.writer).writeMaterials();

    // A warning would mean that the writer put out something its own reader objects to.
    CRecordingFeedback feedback;
    CPlxMgr copy(&feedback);
    zurtest::TextInput in(first.text(), &copy);
    CDBIO(&copy, 4, &in.reader, nullptr).readMaterials();
    ASSERT_EQ(copy.MaterialList()->GetCount(), 300);
    EXPECT_TRUE(feedback.warnings.empty());
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(Dump(*copy.MaterialList()->getZurObject(i)), Dump(*manager.MaterialList()->getZurObject(i))) << i;
    zurtest::TextOutput second;
    CDBIO(&copy, 4, nullptr, &second.writer).writeMaterials();
    EXPECT_EQ(second.text(), first.text());
}

struct OldForm {
    const char* name;
    std::string text;
    std::function<void(CPlxProperty&)> check;
};

TEST(MaterialsDatabase, OlderForms)
{
    const std::string color = "\te\t1 2 3 4 5 6 7 8 9 10 11 12 3.0 0.5 13 14 15 2.0 0 0 \n";
    // Twelve numbers for the map's four vectors: 0 0 0, 0 0 1, 1 0 0 and 0 1 0.
    const std::string frame = "0 0 0 0 0 1 1 0 0 0 1 0 ";
    const OldForm cases[] = {
        {"##-P with a Windows path", "##-P 416 0.5 2.0\n##-S \"C:\\Maps\\My wood.jpg\"\n# \"Bois \xE9t\xE9\"\n" + color,
         [](CPlxProperty& p) {
             // The path becomes a URL: "C:" turns into "C|", backslashes into slashes and the
             // blank into %20.
             EXPECT_STREQ(p.getURL(), "file:///C|/Maps/My%20wood.jpg");
             EXPECT_STREQ(p.getName(), "Bois \xC3\xA9t\xC3\xA9");
             EXPECT_TRUE(p.getOptionA());
             EXPECT_FALSE(p.getOptionB());
             EXPECT_FALSE(p.getOptionC());
             EXPECT_EQ(p.getValue1(), 0.5);
             EXPECT_EQ(p.getValue2(), 2.0);
         }},
        {"##-S without flags", "##-S \"C:\\x.jpg\"\n# \"Old\"\n" + color,
         [](CPlxProperty& p) {
             EXPECT_STREQ(p.getURL(), "file:///C|/x.jpg");
             EXPECT_STREQ(p.getName(), "Old");
             // No ##-P line gave a value, and -1.0 is what the property then holds.
             EXPECT_EQ(p.getValue1(), -1.0);
         }},
        {"name only", "# \"Sol \xE9\"\n" + color,
         [](CPlxProperty& p) {
             EXPECT_STREQ(p.getName(), "Sol \xC3\xA9");
             EXPECT_STREQ(p.getURL(), "");
         }},
        {"map with file name, folder and integer",
         "##-X 32 0.0 1.0\n##-S \"\"\n# \"m\"\n\tm\t\"wood.jpg\" \"C:\\Maps\\\" 3 " + frame +
             "0 1 1 0 0.25 0.75 N N C 0 0 0 N 0 0 0 N N Y N S N 0 0 0 0 0 0 0 0 0 0 0 0 0.0\n" + color,
         [](CPlxProperty& p) {
             CMapNode* m = p.child()->AsMap();
             ASSERT_NE(m, nullptr);
             // The folder in the second string is put before the file name in the first.
             EXPECT_STREQ(m->getFile(), "file:///C|/Maps/wood.jpg");
             EXPECT_EQ(m->getFractionU(), 0.25);
             EXPECT_FALSE(m->getXFlag());
             EXPECT_FALSE(m->getVFlag());
             // The letter S gives mode 3, the M of the next case mode 2.
             EXPECT_EQ(m->getMode(), 3);
             EXPECT_NE(m->GetChild()->AsColor(), nullptr);
         }},
        {"map without fractions, the T group, I and map as a word",
         "##-X 32 0.0 1.0\n##-S \"\"\n# \"m\"\n\tmap\t\"file:///a.jpg\" K " + frame +
             "45 2 3 4 X 1.5 Y 2.5 T 10 20 30 N N Y M P I 1 1 1 V 0.5 2 2 2 3 3 3 4 4 4 9.0\n" + color,
         [](CPlxProperty& p) {
             CMapNode* m = p.child()->AsMap();
             ASSERT_NE(m, nullptr);
             EXPECT_STREQ(m->getFile(), "file:///a.jpg");
             EXPECT_TRUE(m->getKFlag());
             EXPECT_EQ(m->getAngle(), 45.0);
             // The X comes where the two fractions would stand, so both fall back to 0.5.
             EXPECT_EQ(m->getFractionU(), 0.5);
             EXPECT_EQ(m->getFractionV(), 0.5);
             EXPECT_EQ(m->getXValue(), 1.5);
             EXPECT_EQ(m->getYValue(), 2.5);
             EXPECT_TRUE(m->getCFlag1());
             EXPECT_EQ(m->getCColor1(), (CPlxColor{{0, 10, 20, 30}}));
             EXPECT_EQ(m->getCColor2(), m->getCColor1()); // "N" is no number: the colour is copied
             EXPECT_TRUE(m->getNFlag()); // the first "N" went to the T group
             EXPECT_TRUE(m->getFlag17());
             EXPECT_EQ(m->getMode(), 2);
             EXPECT_TRUE(m->getPFlag());
             EXPECT_FALSE(m->getIFlag());
             EXPECT_EQ(m->getVValue(), 0.5);
             EXPECT_EQ(m->getValue24(), 9.0);
         }},
        {"t without list", "# \"t\"\n\tt\t1 2 3 4 5 6 7 8 9 10\n\t\te 1 2 3 4 5 6 7 8 9 10 11 12 6 1\n",
         [](CPlxProperty& p) {
             CTNode* t = p.child()->AsT();
             ASSERT_NE(t, nullptr);
             // The e that follows the ten numbers is no count, so the list stays empty and the e
             // is left for the child.
             EXPECT_EQ(t->getList()->getCount(), 0);
             EXPECT_EQ(t->getValue(), 10.0);
             EXPECT_NE(t->GetChild()->AsColor(), nullptr);
         }},
        {"colour record ending after value B", "# \"c\"\n\te\t1 2 3 4 5 6 7 8 9 10 11 12 3.0 0.5\n# next",
         [](CPlxProperty& p) {
             CColorNode* e = p.child()->AsColor();
             ASSERT_NE(e, nullptr);
             EXPECT_EQ(e->getColorD(), (CPlxColor{{0, 10, 11, 12}}));
             EXPECT_EQ(e->getValueB(), 0.5);
             // The record stops after value B, so the later fields hold their defaults, 6.0 in the
             // case of value C.
             EXPECT_EQ(e->getColorE(), CPlxColor{});
             EXPECT_EQ(e->getValueC(), 6.0);
         }},
        {"chess record without its style word",
         "# \"c\"\n\tc\t1 1 1 2 2 2 3 3 3 4 4 4 5 5 5 6 6 6\n" + color + color,
         [](CPlxProperty& p) {
             CChessNode* c = p.child()->AsChess();
             ASSERT_NE(c, nullptr);
             EXPECT_EQ(c->point(6), (Vector3D{6, 6, 6}));
             EXPECT_FALSE(c->getSmoothed());
             // Without the style word the lists are absent too; the next word, e, already starts
             // the first child.
             EXPECT_EQ(c->list(1).getCount(), 0);
             EXPECT_EQ(c->getPattern(), 2);
             EXPECT_NE(c->GetSecondChild()->AsColor(), nullptr);
         }},
    };
    for (const OldForm& c : cases) {
        SCOPED_TRACE(c.name);
        std::string failure;
        auto property = Read(c.text, 4, nullptr, &failure);
        ASSERT_NE(property, nullptr) << failure;
        c.check(*property);
    }
}

TEST(MaterialsDatabase, ColourRecordsSkipTheirPlaceholdersOnly)
{
    // Two properties: the second record on the next line is not touched.
    const std::string text = "2\n# \"a\"\n\te\t1 2 3 0 0 0 0 0 0 0 0 0 6.0 1.0 0 0 0 6.0 0 0 \n"
                             "# \"b\"\n\te\t4 5 6 0 0 0 0 0 0 0 0 0 6.0 1.0\n";
    CPlxMgr manager;
    zurtest::TextInput in(text, &manager);
    CDBIO(&manager, 4, &in.reader, nullptr).readMaterials();
    ASSERT_EQ(manager.MaterialList()->GetCount(), 2);
    // Colour 4 5 6 shows that skipping the trailing numbers of the first record stopped at the
    // line that starts the second.
    EXPECT_EQ(manager.MaterialList()->getZurObject(1)->getColorA(), (CPlxColor{{0, 4, 5, 6}}));
}

TEST(MaterialsDatabase, WriterMendsAndChessRules)
{
    // A map node without a child, a mode without a letter, short chess lists,
    // a name with a double quote: all written so that they read back.
    CRecordingFeedback feedback;
    CPlxMgr manager(&feedback);
    CPlxProperty property;
    property.setName("the \"big\" one");
    CChessNode* chess = property.getSurface()->newChessNode();
    chess->getList2()->resize(3);
    // Only the third of three entries is set, to show that padding to 25 keeps the positions.
    chess->getList2()->set(2, 4.5f);
    // Longer than 25, so the last five are dropped on writing.
    chess->getList3()->resize(30);
    chess->setPattern(5);
    CMapNode* map = property.getSurface()->newMapNode();
    // Outside 0 to 5, so no letter exists; it is read back as 1.
    map->setMode(7);
    chess->SetChild(map);
    property.node()->SetChild(chess);
    zurtest::TextOutput out(&manager);
    CPropertyDBIO(nullptr, &out.writer).write(property, 4);
    // One warning covers the whole write, though several things were mended.
    EXPECT_EQ(feedback.warnings.size(), 1u);

    auto copy = Read(out.text());
    ASSERT_NE(copy, nullptr);
    // The name is written between double quotes, so quotes inside it become single ones; otherwise
    // the name would end early.
    EXPECT_STREQ(copy->getName(), "the 'big' one");
    CChessNode* read = copy->child()->AsChess();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getPattern(), 0);
    EXPECT_EQ(read->list(2).getCount(), 25);
    EXPECT_EQ(read->list(2).get(2), 4.5f);
    EXPECT_EQ(read->list(3).getCount(), 25);
    CMapNode* readMap = read->GetChild()->AsMap();
    ASSERT_NE(readMap, nullptr);
    EXPECT_EQ(readMap->getMode(), 1);
    // The writer supplied colour nodes for the map's missing child and for the missing second
    // child of the chess node.
    EXPECT_NE(readMap->GetChild()->AsColor(), nullptr);
    EXPECT_NE(read->GetSecondChild()->AsColor(), nullptr);

    // Chess records only in versions 3 and 4.
    EXPECT_EQ(FailureOf([&] { Written(property, 5); }), "Error writing in CChessNodeIO!");
    std::string failure;
    EXPECT_EQ(Read(out.text(), 2, nullptr, &failure), nullptr);
    EXPECT_EQ(failure, "Wrong format in CChessNodeIO!");
}

TEST(MaterialsDatabase, Failures)
{
    // Among the cases are an unknown node letter, a number where a letter belongs, a list count of
    // 2147483647 with three values behind it, and a string without its closing quote. The count
    // case has to fail at the missing fourth value and not by allocating for the count.
    const struct {
        const char* text;
        const char* failure;
    } cases[] = {
        {"# \"x\"\n\tz\t1 2 3", "Error in CTCENodeIO::readChild()!"},
        {"# \"x\"\n\t5\t1 2 3", "Reading wrong data type!"},
        {"# \"x\"\n\tc\t" "1 1 1 2 2 2 3 3 3 4 4 4 5 5 5 6 6 6 smoothed e", "Error in CTCENodeIO::readChild()!"},
        {"# \"x\"\n\tt\t1 2 3 4 5 6 7 8 9 10 2147483647 1 2 3", "Error converting token to double!"},
        {"# \"x", "End of file unexpected"},
        {"", "Reading wrong data type!"},
    };
    for (const auto& c : cases) {
        std::string failure;
        EXPECT_EQ(Read(c.text, 4, nullptr, &failure), nullptr) << c.text;
        EXPECT_EQ(failure, c.failure) << c.text;
    }
    CPlxProperty property;
    // With both pointers null, the missing reader or writer is reported by an exception before it
    // is used.
    EXPECT_EQ(FailureOf([&] { CPropertyDBIO(nullptr, nullptr).read(property, 4); }), "Error in CPropertyDBIO::read()!");
    EXPECT_EQ(FailureOf([&] { CPropertyDBIO(nullptr, nullptr).write(property, 4); }),
              "Error in CPropertyDBIO::write()!");
    CPlxMgr manager;
    EXPECT_EQ(FailureOf([&] { CDBIO(&manager, 4, nullptr, nullptr).readMaterials(); }),
              "CDBIO::read() : no reader provided!");
}

TEST(MaterialsDatabase, HundredThousandNestedMapsFailCleanly)
{
    std::string text = "# \"deep\"\n";
    const std::string map = "m \"file:///a\" 0 0 0 0 0 1 1 0 0 0 1 0 0 1 1 0 0.5 0.5 X 0 Y 0 C 0 0 0 N 0 0 0 N N Y N Q N "
                            "0 0 0 V 0 0 0 0 0 0 0 0 0 0 0\n";
    // Sized in one step; appending would otherwise move a text of more than ten million bytes
    // several times.
    text.reserve(text.size() + map.size() * 100000);
    // Each map is the child of the one before, 100000 deep. The expected failure is the child
    // reader's ordinary exception, which Read turns into null, not an exhausted stack.
    for (int i = 0; i < 100000; ++i)
        text += map;
    std::string failure;
    EXPECT_EQ(Read(text, 4, nullptr, &failure), nullptr);
    EXPECT_EQ(failure, "Error in CTCENodeIO::readChild()!");
}

// Each golden cut at every byte either fails with a clean error or reads a
// property that writes and reads back the same.
TEST(MaterialsDatabase, EveryGoldenCutAtEveryByte)
{
    for (const char* name : {"property-new.txt", "property-tree.txt", "property-chess.txt"}) {
        const std::string golden = zurtest::ReadFile(zurtest::DataPath(name));
        int failures = 0;
        for (std::size_t cut = 0; cut < golden.size(); ++cut) {
            auto property = Read(golden.substr(0, cut));
            if (!property) {
                ++failures;
                continue;
            }
            // The text written from the cut property may differ from the golden, since it is
            // complete again; it is compared with its own rewrite.
            const std::string text = Written(*property);
            auto again = Read(text);
            ASSERT_NE(again, nullptr) << name << " cut at " << cut;
            EXPECT_EQ(Written(*again), text) << name << " cut at " << cut;
        }
        // More than half of the cuts must fail: a reader that quietly filled in missing data would
        // pass the loop above.
        EXPECT_GT(failures, static_cast<int>(golden.size()) / 2) << name;
    }
}

} // namespace
