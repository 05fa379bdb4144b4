// Whole runs of Obj2Qvml over inputs of tens of megabytes on one line: each
// finishes well inside a generous bound and imports what the file holds. Run
// with -DTF_SLOW_TESTS=ON and `ctest -L slow`; the default suite checks the same
// property by counting the bytes the scanner matches again.
#include "converters/tests/ConverterTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace cvtest;

TEST(SlowLongLines, TensOfMegabytesOnOneLineImportInSeconds) {
    ScratchFolder folder;
    const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl a\nf 1 2 3\n";
    const std::size_t size = 50u << 20;
    const struct {
        const char* name;
        std::string obj;
        std::string mtl;
        const char* expect; // in the QVML written
    } cases[] = {
        {"comment", "#" + std::string(size, 'c') + "\n" + triangle, "", "<F v=\"1 2 3\""},
        {"name", "g " + std::string(size / 2, 'n') + "\n" + triangle, "", "<SOBJ n=\"nnnn"},
        {"library", "mtllib lib.mtl\n" + triangle, "#" + std::string(size, 'c') + "\nnewmtl a\nKd 1 0 0\n",
         "<C r=\"255\" g=\"0\" b=\"0\"/>"},
    };
    for (const auto& c : cases) {
        WriteFile(folder / "in.obj", c.obj);
        WriteFile(folder / "lib.mtl", c.mtl);
        const auto start = std::chrono::steady_clock::now();
        std::string errors;
        ASSERT_EQ(RunProgram("Obj2Qvml", {folder / "in.obj", folder / "out.qvml"}, errors), 0)
            << c.name << errors;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Quadratic rescanning took minutes here; linear reading takes a few seconds.
        EXPECT_LT(seconds, 60.0) << c.name;
        EXPECT_NE(ReadFile(folder / "out.qvml").find(c.expect), std::string::npos) << c.name;
    }
}

} // namespace
