// Exporters over scenes of many objects of one name (CAD imports name every
// polyline alike) and one material group per face: each run finishes inside a
// generous bound, where numbering the names or the groups again from the
// start took minutes. Run with -DTF_SLOW_TESTS=ON and `ctest -L slow`.
#include "converters/tests/ConverterTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace cvtest;

std::string Triangle(int i) {
    const std::string x = std::to_string(i);
    return "<V x=\"" + x + "\" y=\"0\" z=\"0\"/><V x=\"" + x + "\" y=\"1\" z=\"0\"/><V x=\"" + x +
           "\" y=\"0\" z=\"1\"/>";
}

// n objects named "Polyline", each one triangle of material 1.
std::string SameNames(int n) {
    std::string text = "<QVML><MTL i=\"1\" n=\"m\"><C r=\"1\" g=\"2\" b=\"3\"/></MTL>";
    for (int i = 0; i < n; ++i)
        text += "<SOBJ n=\"Polyline\"><MESH>" + Triangle(i) + "<F v=\"1 2 3\" n=\"\"/><MG m=\"1\" f=\"1\"/></MESH></SOBJ>";
    return text + "</QVML>";
}

// One mesh of n triangles, each face a material group of its own material.
std::string GroupPerFace(int n) {
    std::string text = "<QVML>";
    for (int i = 1; i <= n; ++i)
        text += "<MTL i=\"" + std::to_string(i) + "\" n=\"m\"><C r=\"1\" g=\"2\" b=\"3\"/></MTL>";
    text += "<SOBJ n=\"a\"><MESH>";
    for (int i = 0; i < n; ++i)
        text += Triangle(i);
    for (int i = 0; i < n; ++i)
        text += "<F v=\"" + std::to_string(3 * i + 1) + " " + std::to_string(3 * i + 2) + " " +
                std::to_string(3 * i + 3) + "\" n=\"\"/>";
    for (int i = 1; i <= n; ++i)
        text += "<MG m=\"" + std::to_string(i) + "\" f=\"" + std::to_string(i) + "\"/>";
    return text + "</MESH></SOBJ></QVML>";
}

TEST(SlowManyNames, SameNamesAndGroupPerFaceExportInSeconds) {
    ScratchFolder folder;
    WriteFile(folder / "same.qvml", SameNames(10000));
    WriteFile(folder / "groups.qvml", GroupPerFace(20000));
    for (const char* input : {"same.qvml", "groups.qvml"})
        for (const char* program : {"Qvml2Ms", "Qvml2Ma", "Qvml2Sw3d", "Qvml2Obj", "Qvml2Wrl", "Qvml2Xsi3"}) {
            const auto start = std::chrono::steady_clock::now();
            std::string errors;
            EXPECT_EQ(RunProgram(program, {folder / input, folder / "out.x"}, errors), 0)
                << program << " " << input << errors;
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // Tens of seconds to minutes before; a few seconds now.
            EXPECT_LT(seconds, 30.0) << program << " " << input;
        }
    // The numbering goes on as before: the last object's variable is the 10000th.
    ASSERT_EQ(RunProgram("Qvml2Ms", {folder / "same.qvml", folder / "same.ms"}), 0);
    EXPECT_NE(ReadFile(folder / "same.ms").find("qvPolyline_10000 ="), std::string::npos);
}

} // namespace
