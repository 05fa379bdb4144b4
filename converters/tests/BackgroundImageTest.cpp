// A background image that is no regular file (a FIFO, a device, a folder)
// is never waited on nor copied for ever: the VRML world is written without
// its background and says so, the Shockwave 3D export fails with its message
// and keeps the older file.
#include "converters/tests/ConverterTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace cvtest;

// As RunProgram, but the program is killed after the given seconds (then the
// answer is -119, the code of a killed `timeout`), so that a hang fails the
// test instead of stopping the suite.
int RunWithin(int seconds, const std::string& program, const std::vector<std::string>& arguments,
              std::string& errors) {
    std::vector<std::string> all = {"-s", "KILL", std::to_string(seconds), ProgramPath(program)};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunExecutable("/usr/bin/timeout", all, errors);
}

std::string PlateScene(const std::string& image) {
    return "<?xml version=\"1.0\"?>\n<QVML><MTL i=\"1\" n=\"Grey\"><C r=\"128\" g=\"128\" b=\"128\"/></MTL>"
           "<SOBJ n=\"Post\"><MESH><V x=\"0\" y=\"0\" z=\"0\"/><V x=\"1\" y=\"0\" z=\"0\"/>"
           "<V x=\"0\" y=\"0\" z=\"3\"/><F v=\"1 2 3\"/><MG m=\"1\" f=\"1\"/></MESH></SOBJ>"
           "<SHOT i=\"1\" n=\"Plate\" w=\"640\" h=\"480\"><CFRM fovx=\"60\"><T x=\"0\" y=\"-5\" z=\"1\"/></CFRM>"
           "<IPLN k=\"pln\" img=\"" +
           image + "\"/></SHOT></QVML>\n";
}

TEST(BackgroundImage, SpecialFilesAreNeitherWaitedOnNorCopied) {
    ScratchFolder folder;
    ASSERT_EQ(::mkfifo((folder / "pipe.png").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((folder / "dir.png").c_str(), 0700), 0);
    for (const std::string& image : {folder / "pipe.png", std::string("/dev/zero"), folder / "dir.png"}) {
        SCOPED_TRACE(image);
        WriteFile(folder / "plate.qvml", PlateScene(image));
        std::string errors;

        ASSERT_EQ(RunWithin(60, "Qvml2Wrl", {folder / "plate.qvml", folder / "w.wrl"}, errors), 0) << errors;
        EXPECT_EQ(errors, "Qvml2Wrl: warning: the background image of shot \"Plate\" cannot be copied; it is "
                          "left out\n");
        const std::string world = ReadFile(folder / "w.wrl");
        EXPECT_NE(world.find("DEF Post Transform"), std::string::npos);
        EXPECT_EQ(world.find("Panorama"), std::string::npos);
        // Nothing was copied beside the world.
        if (Exists(folder / "w_TX")) {
            EXPECT_TRUE(std::filesystem::is_empty(folder / "w_TX"));
        }

        WriteFile(folder / "s.w3d", "older");
        ASSERT_EQ(RunWithin(60, "Qvml2Sw3d", {folder / "plate.qvml", folder / "s.w3d"}, errors), -3) << errors;
        EXPECT_EQ(errors, "Qvml2Sw3d: the panorama of the first shot cannot be made\n");
        EXPECT_EQ(ReadFile(folder / "s.w3d"), "older");
    }
    // The FIFO is still there and still a FIFO: nothing was written over it.
    struct stat st;
    ASSERT_EQ(::stat((folder / "pipe.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

} // namespace
