// Children made while the document is written: the elements they write
// straight from their values read as the built elements would, and a
// stream that fails makes the save fail without touching the old file.
#include "qvml/geometry/CqvmlFace.h"
#include "qvml/geometry/CqvmlMaterialGroup.h"
#include "qvml/geometry/CqvmlNormal.h"
#include "qvml/geometry/CqvmlTextureCoordinate.h"
#include "qvml/geometry/CqvmlVertex.h"
#include "qvml/xml/CxmlDocument.h"
#include "qvml/xml/CxmlFormatter.h"
#include "qvml/xml/xmlSaveFile.h"

#include "qvml/tests/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns a function into the streamed children of an element. What HasChildren answers is set apart
// from the function, because the formatter has to choose between a closed tag and an open one
// before anything has been written.
class Streamed : public CxmlStreamedChildren
{
public:
    explicit Streamed(std::function<bool(CxmlFormatter&)> write, bool has = true)
        : m_write(std::move(write)), m_has(has)
    {
    }
    bool HasChildren() const override { return m_has; }
    bool Write(CxmlFormatter& formatter) override { return m_write(formatter); }

private:
    std::function<bool(CxmlFormatter&)> m_write;
    bool m_has;
};

struct Written {
    std::string text;
    bool good;
};

// Returns the stream's state along with the text, so that a write which fails can be compared too:
// two ways of writing must agree on the text they leave and on whether they failed.
Written Write(const CxmlDocument& document, bool indent)
{
    std::ostringstream out;
    CxmlFormatter formatter(out, indent);
    formatter.Write(document);
    return {out.str(), !out.fail()};
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// Each kind built as an element beside the same values streamed, nested so
// that indentation shows; the text and the write's outcome agree.
TEST(XmlStreamedChildren, StreamedElementsWriteAsBuiltOnes)
{
    // A case gives the same values twice: build adds finished elements to the parent it is handed,
    // and stream writes them straight to the formatter.
    struct Case {
        const char* name;
        std::function<void(CxmlElement&)> build;
        std::function<void(CxmlFormatter&)> stream;
    };
    // Holds neighbouring numbers, gaps and a negative one, so that a difference in how the two
    // ways treat sequences would show.
    const std::vector<int> runs = {1, 2, 3, 5, 7, 8, -1};
    // The values are chosen for number formatting: 0.1 + 0.2 needs 17 digits, -5e-324 is the
    // smallest double below zero, and -0.00004 is a candidate for rounding to a zero with a sign.
    // NaN and infinity have no ordinary decimal form, so they test that both ways deal with them
    // alike.
    const Case cases[] = {
        {"vertex",
         [](CxmlElement& p) {
             auto* v = new CqvmlVertex;
             v->SetX(0.1 + 0.2);
             v->SetY(-5e-324);
             v->SetZ(1e300);
             p.AddChild(v);
         },
         [](CxmlFormatter& f) { CqvmlVertex::WriteValues(f, 0.1 + 0.2, -5e-324, 1e300); }},
        {"vertex not finite",
         [](CxmlElement& p) {
             auto* v = new CqvmlVertex;
             v->SetY(kNaN);
             p.AddChild(v);
         },
         [](CxmlFormatter& f) { CqvmlVertex::WriteValues(f, 0, kNaN, 0); }},
        {"texture coordinate rounded",
         [](CxmlElement& p) {
             auto* t = new CqvmlTextureCoordinate;
             t->SetU(0.12345678);
             t->SetV(-0.00004);
             p.AddChild(t);
             t = new CqvmlTextureCoordinate;
             t->SetU(1e20);
             t->SetV(std::numeric_limits<double>::infinity());
             p.AddChild(t);
         },
         [](CxmlFormatter& f) {
             CqvmlTextureCoordinate::WriteValues(f, 0.12345678, -0.00004);
             CqvmlTextureCoordinate::WriteValues(f, 1e20, std::numeric_limits<double>::infinity());
         }},
        {"normal rounded",
         [](CxmlElement& p) {
             auto* n = new CqvmlNormal;
             n->SetX(0.5555);
             n->SetY(-0.0004);
             n->SetZ(0.8321);
             p.AddChild(n);
         },
         [](CxmlFormatter& f) { CqvmlNormal::WriteValues(f, 0.5555, -0.0004, 0.8321); }},
        {"faces",
         [](CxmlElement& p) {
             // The first face has vertices and nothing else, which the streamed call gives as null
             // lists of length 0. The second fills all three lists, and the third is empty.
             auto* a = new CqvmlFace;
             for (const int v : {1, 20, 300, -1})
                 a->AddVertex(v);
             p.AddChild(a);
             auto* b = new CqvmlFace;
             for (const int v : {4, 5, 6}) {
                 b->AddVertex(v);
                 b->AddNormal(v * 1000);
                 b->AddTextureCoordinate(2147483647 - v);
             }
             p.AddChild(b);
             p.AddChild(new CqvmlFace);
         },
         [](CxmlFormatter& f) {
             const int a[] = {1, 20, 300, -1};
             CqvmlFace::WriteValues(f, a, 4, nullptr, 0, nullptr, 0);
             // The same numbers as computed for the built face: 4 gives the normal 4 * 1000 = 4000
             // and the texture coordinate 2147483647 - 4 = 2147483643.
             const int v[] = {4, 5, 6}, n[] = {4000, 5000, 6000}, t[] = {2147483643, 2147483642, 2147483641};
             CqvmlFace::WriteValues(f, v, 3, n, 3, t, 3);
             CqvmlFace::WriteValues(f, nullptr, 0, nullptr, 0, nullptr, 0);
         }},
        {"material groups",
         [&runs](CxmlElement& p) {
             auto* g = new CqvmlMaterialGroup;
             g->SetMaterialId(-3);
             for (const int face : runs)
                 g->AddFace(face);
             p.AddChild(g);
             p.AddChild(new CqvmlMaterialGroup);
         },
         [&runs](CxmlFormatter& f) {
             CqvmlMaterialGroup::WriteValues(f, -3, runs.data(), runs.size());
             // A group that was never filled must match id 0 with an empty list.
             CqvmlMaterialGroup::WriteValues(f, 0, nullptr, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CxmlDocument built;
        // The values sit two levels down, under R and MESH, so a streamed element that ignored the
        // current depth would be indented wrongly.
        c.build(*built.NewRoot("R")->AddChildElement("MESH"));
        CxmlDocument streamed;
        // The document is written twice below, once for each indent setting, so the function must
        // give the same output whenever it is called. It refers to the case, which outlives the
        // document.
        streamed.NewRoot("R")->AddChildElement("MESH")->SetStreamedChildren(
            std::make_unique<Streamed>([&c](CxmlFormatter& f) {
                c.stream(f);
                return true;
            }));
        for (const bool indent : {false, true}) {
            const Written a = Write(built, indent);
            const Written b = Write(streamed, indent);
            EXPECT_EQ(b.text, a.text) << "indent " << indent;
            EXPECT_EQ(b.good, a.good) << "indent " << indent;
        }
    }
}

// Elements whose fixed text comes from a layout write as those without one,
// at depths around where that text stops fitting the layout, each layout
// kept from depth to depth (laid out again where it must be). Names that are
// not plain, too long, or too many go the usual way.
TEST(XmlStreamedChildren, LaidOutElementsWriteAsTheOthers)
{
    const int v[] = {1, 22, 4000000, -1}, n[] = {7, 8, 9}, t[] = {2147483647, 0, 3};
    const std::string longName(28, 'a'), name28(28, 'b'), name29(29, 'c');
    // These layouts are declared outside the loops and handed to the writer again at each depth. A
    // layout that kept the text for an earlier depth would give the wrong indentation, and the
    // comparison would catch it.
    CqvmlFace::Layouts faces;
    CxmlFlatLayout vertices = CqvmlVertex::Layout();
    // Each with the names it was made of.
    struct Other {
        // The layout is what is tested, and the names are kept beside it so that the same element
        // can be written the usual way. The views refer to literals and to the strings above,
        // which live as long as the test.
        CxmlFlatLayout layout;
        std::vector<std::string_view> names;
    } others[] = {{{"G", {}}, {}},
                  {{"G", {"ab"}}, {"ab"}},
                  {{"G", {longName}}, {longName}},
                  {{"G", {"\xe9"}}, {"\xe9"}},
                  // The second name's piece just fits, then just does not.
                  {{"G", {"a", name28}}, {"a", name28}},
                  {{"G", {"a", name29}}, {"a", name29}},
                  {{"G", {"a", "b", "c", "d"}}, {"a", "b", "c", "d"}},
                  {{"G", {"a", "b", "c", "d", "e"}}, {"a", "b", "c", "d", "e"}}};
    CxmlFlatLayout reals("GG", {"x", "yy"});
    struct Case {
        const char* name;
        // The flag chooses the way of writing: true uses the kept layouts, false names everything
        // in the call. The elements must be the same in both branches.
        std::function<void(CxmlFormatter&, bool)> write;
    };
    const Case cases[] = {
        {"faces with and without t",
         [&](CxmlFormatter& f, bool laid) {
             const auto face = [&](const int* a, std::size_t ac, const int* b, std::size_t bc, const int* c,
                                   std::size_t cc) {
                 if (laid)
                     CqvmlFace::WriteValues(f, faces, a, ac, b, bc, c, cc);
                 else
                     CqvmlFace::WriteValues(f, a, ac, b, bc, c, cc);
             };
             // Changes back and forth between faces with and without the third list, so that one
             // way of laying out a face cannot be kept for the other. The last one has no indexes
             // at all.
             face(v, 4, n, 3, nullptr, 0);
             face(v, 3, n, 3, t, 3);
             face(v, 3, n, 3, nullptr, 0);
             face(nullptr, 0, nullptr, 0, nullptr, 0);
         }},
        {"vertices",
         [&](CxmlFormatter& f, bool laid) {
             // NaN follows an ordinary value, so a layout that has just been used must also cope
             // with a number that is not finite.
             for (const double x : {0.1 + 0.2, kNaN}) {
                 if (laid)
                     CqvmlVertex::WriteValues(f, vertices, x, -5e-324, 1e300);
                 else
                     CqvmlVertex::WriteValues(f, x, -5e-324, 1e300);
             }
         }},
        {"other names and counts",
         [&](CxmlFormatter& f, bool laid) {
             // Five lists are enough for the longest set of names. A layout gets all five even
             // when it has fewer names, and the spare ones must leave no trace, because the usual
             // way below passes just as many lists as there are names.
             const std::span<const int> lists[] = {{v, 2}, {n, 1}, {t, 1}, {v, 1}, {n, 2}};
             for (Other& other : others) {
                 if (laid) {
                     f.WriteIndexListElement(other.layout, lists);
                     continue;
                 }
                 std::vector<SxmlIndexList> named;
                 for (std::size_t i = 0; i < other.names.size(); ++i)
                     named.push_back({other.names[i], lists[i].data(), lists[i].size()});
                 f.WriteIndexListElement("G", named.data(), named.size());
             }
             const double values[] = {1.25, 2.0004};
             if (laid) {
                 f.WriteRealElement(reals, values, 1000);
             } else {
                 // The usual way takes the 1000 with each value, while the layout call takes it
                 // once for both.
                 const SxmlRealValue named[] = {{"x", 1.25, 1000}, {"yy", 2.0004, 1000}};
                 f.WriteRealElement("GG", named, 2);
             }
         }},
    };
    // The last depth goes back from 40 to 3, so a layout last used far down must be right again
    // near the root. The order is part of the test.
    for (const int depth : {1, 2, 25, 26, 27, 28, 29, 40, 3}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at depth " + std::to_string(depth));
            // Builds a chain of elements whose last one is at the given depth, with the root as
            // depth 1. The flag is captured by value, because the stored function runs after this
            // lambda has returned.
            const auto document = [&](bool laid) {
                auto d = std::make_unique<CxmlDocument>();
                CxmlElement* e = d->NewRoot("R");
                for (int i = 1; i < depth; ++i)
                    e = e->AddChildElement("L");
                e->SetStreamedChildren(std::make_unique<Streamed>([&c, laid](CxmlFormatter& f) {
                    c.write(f, laid);
                    // The second call meets layouts that were already used at this depth, so both
                    // the first use and the repeated one are compared.
                    c.write(f, laid);
                    return true;
                }));
                return d;
            };
            // Written with indentation only, since without it the depth would not show in the
            // text.
            const Written plain = Write(*document(false), true);
            const Written laid = Write(*document(true), true);
            EXPECT_EQ(laid.text, plain.text);
            EXPECT_EQ(laid.good, plain.good);
        }
    }
}

// Streamed children come after the element's own; with none to write the
// element keeps the form it has without them.
TEST(XmlStreamedChildren, FollowTheElementsOwnChildren)
{
    const auto stream = [](bool has) {
        return std::make_unique<Streamed>(
            [](CxmlFormatter& f) {
                CqvmlVertex::WriteValues(f, 1, 2, 3);
                return true;
            },
            has);
    };
    CxmlDocument d;
    CxmlElement* root = d.NewRoot("R");
    CxmlElement* both = root->AddChildElement("A");
    // A is given a child of its own and streamed ones; in the text B must come first.
    both->AddChildElement("B");
    both->SetStreamedChildren(stream(true));
    // This element has a stream that reports no children. It must be written as a closed tag, and
    // the vertex its function would write must not appear.
    root->AddChildElement("E")->SetStreamedChildren(stream(false));
    CxmlElement* only = root->AddChildElement("C");
    // C has no child of its own, so the streamed vertex alone must make the formatter write an
    // open tag, indent the vertex and close the element.
    only->SetStreamedChildren(stream(true));
    const std::string vertex = "<V x=\"1\" y=\"2\" z=\"3\"/>\n";
    EXPECT_EQ(Write(d, true).text, xmltest::kHeader + "<R>\n\t<A>\n\t\t<B/>\n\t\t" + vertex +
                                       "\t</A>\n\t<E/>\n\t<C>\n\t\t" + vertex + "\t</C>\n</R>\n");
}

namespace {

// A temporary folder for one case, removed with its contents at the end. Having it to itself lets
// a test list the names and notice a file left behind.
struct Folder {
    Folder()
    {
        std::string pattern = ::testing::TempDir() + "tfstream-XXXXXX";
        // mkdtemp fills in the name in place, so the string is copied to path afterwards. EXPECT
        // is used because the ASSERT macros return from the function, which a constructor does not
        // allow.
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        path = pattern;
    }
    // rmdir removes just an empty folder, so the files go first. Whatever a failed save left there
    // is removed too.
    ~Folder()
    {
        for (const std::string& name : Names())
            ::unlink((path + "/" + name).c_str());
        ::rmdir(path.c_str());
    }
    // Leaves out the entries for the folder itself and its parent, which readdir reports as well.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        if (DIR* dir = ::opendir(path.c_str())) {
            while (const dirent* e = ::readdir(dir))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                    names.push_back(e->d_name);
            ::closedir(dir);
        }
        return names;
    }
    std::string path;
};

} // namespace

// A stream that fails, or throws (out of memory while the file is being
// written), leaves the old file as it was and no temporary beside it.
TEST(XmlStreamedChildren, AFailingStreamKeepsTheOldFile)
{
    const struct {
        const char* name;
        std::function<bool(CxmlFormatter&)> write;
        bool throws;
    } cases[] = {
        {"fails",
         [](CxmlFormatter& f) {
             // A complete element is written before the failure is reported, so the formatter's
             // own output is in order and the false result alone must stop the save.
             CqvmlVertex::WriteValues(f, 1, 2, 3);
             return false;
         },
         false},
        {"throws",
         [](CxmlFormatter& f) -> bool {
             // Past the writer's buffer, so that part of the file is on disk.
             for (int i = 0; i < 20000; ++i)
                 CqvmlVertex::WriteValues(f, i, 2, 3);
             throw std::bad_alloc();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the document, so the folder is destroyed last.
        Folder folder;
        const std::string target = folder.path + "/project.qvi";
        // The temporary stream is closed at the end of this statement, so the old content is on
        // disk when the save begins.
        std::ofstream(target) << "old";
        CxmlDocument d;
        d.NewRoot("R")->SetStreamedChildren(std::make_unique<Streamed>(c.write));
        // An exception must reach the caller as it is and not be turned into a false result, while
        // a stream that returns false must give false without throwing.
        if (c.throws)
            EXPECT_THROW(xmlSaveDocument(target, d, false), std::bad_alloc);
        else
            EXPECT_FALSE(xmlSaveDocument(target, d, false));
        EXPECT_EQ(xmltest::ReadFile(target), "old");
        // Compares the whole listing: a temporary file left by the save would be a second name.
        // With the check above, this shows that the new text never took the target's place.
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"project.qvi"});
    }
}
