// OBJ import against frozen outputs: each file imported as Obj2Qvml imports
// it, then written as Obj2Qvml writes it, with the failure and warnings, must
// give exactly the text the earlier importer gave. A faster import changes no
// byte of it.
#include "converters/Obj2Qvml/CObjImporter.h"

#include "converters/tests/ConverterTestSupport.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/xml/CxmlFormatter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace cvtest;

// The document is written whatever the result was, so what a refused import leaves behind in it is
// part of the compared text, along with the result, the failure and the warnings.
std::string Imported(const std::string& name) {
    CqvmlDocument document;
    CObjImporter importer;
    importer.SetOneObjectPerGroup(true);
    const int result = importer.Import(&document, CqvString(DataPath(name)));
    std::ostringstream out;
    out << "result " << result << "\nfailure " << importer.GetFailure() << "\n";
    for (const std::string& warning : importer.GetWarnings())
        out << "warning " << warning << "\n";
    CxmlFormatter formatter(out, false);
    formatter.Write(document);
    // Paths of the fixtures' folder differ between checkouts.
    std::string text = out.str();
    const std::string folder = DataPath("");
    // The search starts again from the beginning after a replacement, so the loop ends because
    // "<data>/" does not contain the folder's path. Messages and texture images can carry that
    // path.
    for (std::size_t at; (at = text.find(folder)) != std::string::npos;)
        text.replace(at, folder.size(), "<data>/");
    return text;
}

// Slashes become dashes so that the outputs lie in one folder: "obj/tools/max-groups.obj" is read
// from "obj/frozen/obj-tools-max-groups.obj.qvi". A file that cannot be opened gives an empty
// string, not an error.
std::string Frozen(const std::string& name) {
    std::string golden = name;
    for (char& c : golden)
        if (c == '/')
            c = '-';
    // Binary mode keeps line ends as they are stored, so a changed line end also counts as a
    // difference.
    std::ifstream in(DataPath("obj/frozen/" + golden + ".qvi"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(ObjFrozenOutput, ImportedThenWrittenAsBefore) {
    const char* inputs[] = {"obj/groups-before.obj",
                            "obj/groups-after.obj",
                            "obj/shared-pool.obj",
                            "obj/mixed-pool.obj",
                            "obj/mixed-face.obj",
                            "obj/texture-w.obj",
                            "obj/unknown-material.obj",
                            "obj/bad-index.obj",
                            "obj/syntax-error.obj",
                            "obj/tools/blender-cube.obj",
                            "obj/tools/max-groups.obj",
                            "obj/tools/meshlab-colours.obj",
                            "obj/tools/numbered-no-final-newline.obj",
                            "fuzz/colours.obj",
                            "fuzz/continuations.obj",
                            "fuzz/line-ends.obj",
                            "fuzz/names.obj",
                            "fuzz/not-finite.obj",
                            "fuzz/out-of-range.obj",
                            "fuzz/relative.obj",
                            "fuzz/zero.obj"};
    for (const char* name : inputs) {
        SCOPED_TRACE(name);
        const std::string text = Imported(name);
        const std::string expected = Frozen(name);
        // Tells a frozen file that is missing or empty from a real difference. It ends the whole
        // test, so later inputs are not compared, while a mismatch below lets the loop go on.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(text, expected);
    }
}
