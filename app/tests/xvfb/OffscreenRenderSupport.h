// What the tests of the snapshot and object-movie windows share: the program
// started on the X display with a scripted prompter, its active 3D view, the
// outside readers of the files written (ImageMagick's identify, FFmpeg), and
// image comparisons within JPEG error.
#pragma once

#include "ShellTestSupport.h"

#include "../MovieTestSupport.h"

#include "app/shell/CMainFrame.h"
#include "app/views/Ctf3DView.h"
#include "app/views/CtfOffscreenRender.h"
#include "app/kernels/CtfkKernel.h"
#include "kernel/data/CqvDataControl.h"
#include "kernel/data/CqvDataServer.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgMesh.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace rendertest {

namespace fs = std::filesystem;

inline bool HaveProgram(const char* name) {
    const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// ImageMagick's estimate of a JPEG's quality; -1 when it cannot tell.
inline int JpegQuality(const std::string& path) {
    const std::string text = movietest::RunCommand("identify -format %Q '" + path + "' 2>/dev/null");
    return text.empty() ? -1 : std::atoi(text.c_str());
}

// Mean absolute difference per channel over the whole picture; 1e9 when the
// sizes differ.
inline double MeanDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull())
        return 1e9;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0.0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

// Pixels that differ from the colour by more than the tolerance on a channel.
inline int CountNot(const QImage& image, QRgb colour, int tolerance) {
    int n = 0;
    for (int r = 0; r < image.height(); ++r)
        for (int c = 0; c < image.width(); ++c) {
            const QRgb p = image.pixel(c, r);
            if (std::abs(qRed(p) - qRed(colour)) > tolerance ||
                std::abs(qGreen(p) - qGreen(colour)) > tolerance ||
                std::abs(qBlue(p) - qBlue(colour)) > tolerance)
                ++n;
        }
    return n;
}

class RenderShellTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        shelltest::ShellTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(Start());
        view = Frame().GetActive3DView();
        ASSERT_NE(view, nullptr);
        CtfOffscreenRender::SetMaxViewport(0, 0);
    }
    void TearDown() override {
        CtfOffscreenRender::SetMaxViewport(0, 0);
        shelltest::ShellTest::TearDown();
    }

    CtfkKernel& Kernel() { return Doc().GetKernel(); }
    std::string Temp(const std::string& name) const { return home + "/tmp/" + name; }

    // A square of side 2 at height 1 across the up axis (y), facing up: seen
    // from above, culled from below.
    CsgMesh* AddUpFacingSquare() {
        auto* mesh = new CsgMesh;
        CqvTopoMeshAPI api(&mesh->GetTopoMesh());
        CqvCollection<CqvVertex*> chain;
        for (const auto& p : {CqvVect3<double>(-1, 1, 1), CqvVect3<double>(1, 1, 1),
                              CqvVect3<double>(1, 1, -1), CqvVect3<double>(-1, 1, -1)})
            chain.Add(api.AddVertex(p));
        api.AddFace(chain);
        mesh->OnPropertyChanged(-1);
        Doc().GetKernel().InsertEntity(mesh, false, false, -1);
        return mesh;
    }

    // A value handed to the document's data server as a widget would.
    template <typename Fill> void Send(std::int32_t id, Fill fill) {
        CqvDataControl request;
        request.Init(id, -1, -1);
        fill(request);
        static_cast<CqvDataServer&>(Kernel()).SetValue(request);
    }
    void SetInt(std::int32_t id, int v) {
        Send(id, [v](CqvDataControl& r) { r.SetInt(v); });
    }
    void SetBool(std::int32_t id, bool v) {
        Send(id, [v](CqvDataControl& r) { r.SetBool(v); });
    }
    void SetString(std::int32_t id, const std::string& v) {
        Send(id, [&v](CqvDataControl& r) { r.SetString(CqvString(v)); });
    }

    Ctf3DView* view = nullptr;
};

} // namespace rendertest
