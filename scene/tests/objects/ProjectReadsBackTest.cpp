// A project saved and opened again holds what was saved, and saving it again
// writes the same bytes: transforms with moved pivots, the coordinate
// system's distances, the cameras' fields of view. Numbers that are not
// finite are refused when read, naming their element, and never written.
#include "ProjectFolderFixture.h"
#include "SceneMeshFixtures.h"

#include "database/shots/CqvCameraDevice.h"
#include "database/document/CqvCreateShotHandler.h"
#include "database/document/CqvDatabase.h"
#include "database/shots/CqvLocator.h"
#include "database/shots/CqvShot.h"
#include "database/document/CqvShotLoadedHandler.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgMesh.h"
#include "scene/graph/CsgWorldSpace.h"
#include "scene/files/qvProjectQvml.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;
using V = CqvVect3<double>;

struct ShotMaker : CqvCreateShotHandler {
    CqvShot* CreateShot() override { return new CqvShot; }
};

struct AcceptImages : CqvShotLoadedHandler {
    bool OnShotLoaded(CqvShot*, const CqvString&, const CqvString&, const CqvString&) override { return true; }
};

class ProjectReadsBack : public scenetest::ProjectFolder {
protected:
    // Reads the file into the database; true when it was read whole.
    bool Open(CqvDatabase& db, const std::string& name) {
        db.SetCreateShotHandler(&m_shots);
        db.SetShotLoadedHandler(&m_images);
        return db.LoadQvml(PathOf(name), -1, nullptr);
    }

    // Saves, opens the file again, saves that: both files must be the same.
    void ExpectSameBytesAfterReopening(CqvDatabase& db, CqvDatabase& reopened) {
        ASSERT_TRUE(db.SaveQvml(PathOf("first.qvi"), 2, -1, true));
        ASSERT_TRUE(Open(reopened, "first.qvi"));
        ASSERT_TRUE(reopened.SaveQvml(PathOf("second.qvi"), 2, -1, true));
        // The two files name themselves differently.
        std::string second = scenetest::ReadBytes(m_folder / "second.qvi");
        const std::string secondName = "second.qvi", firstName = "first.qvi";
        for (auto at = second.find(secondName); at != std::string::npos; at = second.find(secondName, at))
            second.replace(at, secondName.size(), firstName);
        EXPECT_EQ(scenetest::ReadBytes(m_folder / "first.qvi"), second);
    }

    ShotMaker m_shots;
    AcceptImages m_images;
};

template <class T> T* Named(CqvDatabase& db, const char* name) {
    for (auto e = db.GetEntityIterator(); !e.IsDone(); e.Next())
        if (auto* found = dynamic_cast<T*>(e.GetCurrent()); found && found->GetName() == CqvString(name))
            return found;
    return nullptr;
}

void ExpectSame(const V& a, const V& b, const char* what) {
    EXPECT_EQ(a.x, b.x) << what;
    EXPECT_EQ(a.y, b.y) << what;
    EXPECT_EQ(a.z, b.z) << what;
}

// Scaled objects whose pivots were moved: each component and the matrix come
// back to the last bit.
TEST_F(ProjectReadsBack, TransformWithMovedPivotsReadsBackExactly) {
    struct Case {
        V translation, rotation, scaling, rotationPivot, scalingPivot, axis;
    };
    const Case cases[] = {
        {{1, 2, 3}, {0.3, -0.2, 1.1}, {2, 0.5, 3}, {0.7, -1.3, 2.9}, {1.5, 2.5, -0.5}, {0, 0, 0}},
        {{-4.25, 0.1, 7}, {0, 0, 0.7}, {1.7, 1.7, 1.7}, {3, 3, 3}, {-2, 0.25, 1}, {0.1, 0.2, 0.3}},
        {{0, 0, 0}, {1.2, 0.4, -2.2}, {0.3, 4.1, 0.9}, {-0.13, 5.71, 0.003}, {0.9, -0.1, 0.2}, {0, 0.5, 0}},
    };
    CqvDatabase db(true);
    int index = 0;
    for (const Case& c : cases) {
        auto* mesh = new CsgMesh;
        mesh->SetName(("m" + std::to_string(index++)).c_str());
        scenetest::BuildBox(mesh->GetTopoMesh());
        CsgTransformParams& t = mesh->GetTransformParams();
        t.SetTranslation(c.translation);
        t.SetRotation(c.rotation);
        t.SetRotationAxis(c.axis);
        t.SetRotationPivot(c.rotationPivot);
        t.SetScalingPivot(c.scalingPivot);
        t.SetScaling(c.scaling);
        db.AddEntity(mesh, true);
    }
    CqvDatabase reopened(true);
    ExpectSameBytesAfterReopening(db, reopened);
    for (int i = 0; i < index; ++i) {
        const std::string name = "m" + std::to_string(i);
        SCOPED_TRACE(name);
        const CsgMesh* saved = Named<CsgMesh>(db, name.c_str());
        const CsgMesh* read = Named<CsgMesh>(reopened, name.c_str());
        ASSERT_NE(read, nullptr);
        const CsgTransformParams& a = saved->GetTransformParams();
        const CsgTransformParams& b = read->GetTransformParams();
        ExpectSame(a.GetTranslation(), b.GetTranslation(), "translation");
        // Angles are stored in degrees: the radians come back to the last
        // digit that the degrees hold.
        for (const auto& [x, y] : {std::pair(a.GetRotation(), b.GetRotation()),
                                   std::pair(a.GetRotationAxis(), b.GetRotationAxis())}) {
            EXPECT_NEAR(x.x, y.x, 1e-15);
            EXPECT_NEAR(x.y, y.y, 1e-15);
            EXPECT_NEAR(x.z, y.z, 1e-15);
        }
        ExpectSame(a.GetScaling(), b.GetScaling(), "scaling");
        ExpectSame(a.GetScalingPivotOffset(), b.GetScalingPivotOffset(), "scaling pivot");
        ExpectSame(a.GetScalingCompensation(), b.GetScalingCompensation(), "scaling compensation");
        ExpectSame(a.GetRotationCompensation(), b.GetRotationCompensation(), "rotation compensation");
        ExpectSame(a.GetRotationPivot(), b.GetRotationPivot(), "rotation pivot");
        const CqvMatrix4 ma = a.GetMatrix(), mb = b.GetMatrix();
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(ma(r, k), mb(r, k), 1e-12 * (1 + std::fabs(ma(r, k)))) << r << ", " << k;
    }
}

CqvLocator* PlacedLocator(const char* name, const V& at) {
    auto* locator = new CqvLocator;
    locator->SetName(name);
    locator->m_hasPosition = true;
    locator->m_x = at.x;
    locator->m_y = at.y;
    locator->m_z = at.z;
    return locator;
}

// The pivots of a locator's object are written with the locator; a project
// opened without its scene objects keeps them in the locator records and
// writes them back the same; a locator without pivots writes none.
TEST_F(ProjectReadsBack, LocatorPivotsReadBackExactly) {
    CqvDatabase db(true);
    const V rotationPivot(0.1 + 0.2, -7.0, 1e-300), scalingPivot(0.5, 0.0, -2.0);
    const std::int32_t moved = db.AddLocator(PlacedLocator("moved", {1, 2, 3}), true);
    db.AddLocator(PlacedLocator("plain", {4, 5, 6}), true);
    auto* object = new CsgLocator(&db);
    object->SetLocatorId(moved);
    CsgTransformParams& t = object->GetTransformParams();
    t.SetTranslation(V(1, 2, 3));
    t.SetScalingPivot(scalingPivot);
    t.SetRotationPivot(rotationPivot);
    db.AddEntity(object, true);

    CqvDatabase reopened(true);
    ExpectSameBytesAfterReopening(db, reopened);
    const std::string text = scenetest::ReadBytes(m_folder / "first.qvi");
    EXPECT_NE(text.find("n=\"moved\" u=\"n\" rpx=\"0.30000000000000004\" rpy=\"-7\" rpz=\"1e-300\" "
                        "spx=\"0.5\" spz=\"-2\">"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<L i=\"2\" n=\"plain\" u=\"n\">"), std::string::npos) << text;
    for (auto it = reopened.GetLocatorIterator(); !it.IsDone(); it.Next()) {
        const CqvLocator& read = *it.GetCurrent();
        const bool isMoved = read.GetName() == CqvString("moved");
        SCOPED_TRACE(read.GetName().ToCharString());
        ExpectSame(read.m_rotationPivot, isMoved ? rotationPivot : V(), "rotation pivot");
        ExpectSame(read.m_scalingPivot, isMoved ? scalingPivot : V(), "scaling pivot");
    }
}

// The distance the user gave (8) and the distance the scene now has between
// the scale points both come back; a file of an earlier version, which
// stored no scene distance, gets the distance its locators are apart.
TEST_F(ProjectReadsBack, CoordinateSystemKeepsItsDistances) {
    CqvDatabase db(true);
    const std::int32_t a = db.AddLocator(PlacedLocator("a", {0, 0, 0}), true);
    const std::int32_t b = db.AddLocator(PlacedLocator("b", {8, 0, 0}), true);
    const std::int32_t c = db.AddLocator(PlacedLocator("c", {0, 8, 0}), true);
    db.AddEntity(scenetest::NewWorldSpace(a, b, c, a, b, 8), true);

    CqvDatabase reopened(true);
    ExpectSameBytesAfterReopening(db, reopened);
    const auto* read = Named<CsgWorldSpace>(reopened, "3D World Space");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetReferenceDistance(), 8);
    EXPECT_EQ(read->GetScaleDistance(), 8);

    std::string text = scenetest::ReadBytes(m_folder / "first.qvi");
    const auto at = text.find(" sd=\"8\"");
    ASSERT_NE(at, std::string::npos);
    text.erase(at, 7);
    std::ofstream(m_folder / "earlier.qvi", std::ios::binary) << text;
    CqvDatabase earlier(true);
    ASSERT_TRUE(Open(earlier, "earlier.qvi"));
    const auto* old = Named<CsgWorldSpace>(earlier, "3D World Space");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->GetReferenceDistance(), 8);
    EXPECT_EQ(old->GetScaleDistance(), 8);
}

// The field of view stored for a focal length gives back a focal length that
// is stored as the same field of view.
TEST_F(ProjectReadsBack, CameraFieldOfViewDoesNotDrift) {
    std::mt19937 random(9137);
    std::uniform_real_distribution<double> focals(50, 6000);
    CqvDatabase db(true);
    auto* device = new CqvCameraDevice;
    device->SetName("Body");
    device->SetImageSize(1237, 911);
    const std::int32_t deviceId = db.AddCameraDevice(device, true);
    auto* shot = new CqvShot;
    shot->SetName("walk");
    shot->SetImageSize(1237, 911);
    shot->SetFrameRange(0, 59, 1);
    shot->GetCamera().SetCameraDeviceId(deviceId);
    shot->CreateCameraFrames();
    for (int frame = 0; frame < 60; ++frame)
        shot->GetCamera().SetFocal(focals(random), frame);
    db.AddShot(shot, true);
    CqvDatabase reopened(true);
    ExpectSameBytesAfterReopening(db, reopened);

    int drifting = 0;
    for (int i = 0; i < 2000; ++i) {
        const double width = 100 + i;
        const double fov = QvmlFieldOfView(width, focals(random));
        drifting += QvmlFieldOfView(width, QvmlFocal(width, fov)) != fov;
    }
    EXPECT_EQ(drifting, 0);
}

// A number that is not finite fails the read and names its element and
// attribute; nothing of the file is kept.
TEST_F(ProjectReadsBack, NonFiniteNumbersAreRefusedByName) {
    struct Case {
        const char* body;
        const char* named;
    };
    const Case cases[] = {
        {"<L i=\"1\" n=\"a\"><P x=\"nan\" y=\"0\" z=\"0\"/></L>", "\"x\" in \"P\""},
        {"<L i=\"1\" n=\"a\"><P x=\"0\" y=\"-nan\" z=\"0\"/></L>", "\"y\" in \"P\""},
        {"<CFRM n=\"c\" fovx=\"inf\"/>", "\"fovx\" in \"CFRM\""},
        {"<SOBJ n=\"m\"><XF><S x=\"1\" y=\"1\" z=\"-1e400\"/></XF></SOBJ>", "\"z\" in \"S\""},
        {"<SOBJ n=\"m\"><MESH><V x=\"1e999\" y=\"0\" z=\"0\"/></MESH></SOBJ>", "\"x\" in \"V\""},
        {"<SOBJ n=\"m\"><MESH><V x=\"0\" y=\"0\" z=\"0\"/><TC u=\"0\" v=\"nan\"/></MESH></SOBJ>", "\"v\" in \"TC\""},
        {"<SOBJ n=\"m\"><MESH><N x=\"0\" y=\"-inf\" z=\"0\"/></MESH></SOBJ>", "\"y\" in \"N\""},
        {"<RSYS i=\"1\"><RDST d=\"nan\" l1=\"1\" l2=\"2\"/></RSYS>", "\"d\" in \"RDST\""},
        {"<L i=\"1\" n=\"a\" rpy=\"-inf\"/>", "\"rpy\" in \"L\""},
        {"<L i=\"1\" n=\"a\" spx=\"1.5abc\"/>", "\"spx\" in \"L\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::ofstream(m_folder / "bad.qvi", std::ios::binary)
            << "<QVML v=\"1.2.2\"><L i=\"2\" n=\"b\"/>" << c.body << "</QVML>";
        CqvDatabase db(true);
        EXPECT_FALSE(Open(db, "bad.qvi"));
        const std::string why = db.GetLoadError().ToCharString();
        EXPECT_NE(why.find(c.named), std::string::npos) << why;
        EXPECT_NE(why.find("not a finite number"), std::string::npos) << why;
        EXPECT_EQ(db.GetLocatorIterator().GetCount(), 0);
    }
    // Numbers too small to hold read as zero.
    std::ofstream(m_folder / "tiny.qvi", std::ios::binary)
        << "<QVML v=\"1.2.2\"><L i=\"2\" n=\"b\"><P x=\"1e-400\" y=\"0\" z=\"0\"/></L></QVML>";
    CqvDatabase tiny(true);
    EXPECT_TRUE(Open(tiny, "tiny.qvi"));
    EXPECT_TRUE(tiny.GetLoadError().IsEmpty());
}

// A setting that is not a finite number leaves only itself out: the project
// opens, the setting keeps its default and is saved as a number again.
TEST_F(ProjectReadsBack, NonFiniteSettingsKeepTheirDefault) {
    CqvDatabase db(true);
    db.AddLocator(PlacedLocator("a", {1, 2, 3}), true);
    db.GetDocumentPreferences().SetReal("TF-Zoom", 2.5);
    db.GetDocumentPreferences().SetInteger("TF-Step", 3);
    ASSERT_TRUE(db.SaveQvml(PathOf("p.qvi"), 2, -1, true));
    std::string text = scenetest::ReadBytes(m_folder / "p.qvi");
    const auto at = text.find("v=\"2.5\"");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 7, "v=\"-inf\"");
    std::ofstream(m_folder / "p.qvi", std::ios::binary) << text;

    CqvDatabase read(true);
    ASSERT_TRUE(Open(read, "p.qvi")) << read.GetLoadError().ToCharString();
    EXPECT_EQ(read.GetLocatorIterator().GetCount(), 1);
    double zoom = -1;
    ASSERT_TRUE(read.GetDocumentPreferences().GetReal("TF-Zoom", zoom));
    EXPECT_EQ(zoom, 0);
    std::int32_t step = 0;
    EXPECT_TRUE(read.GetDocumentPreferences().GetInteger("TF-Step", step));
    EXPECT_EQ(step, 3);
    ASSERT_TRUE(read.SaveQvml(PathOf("again.qvi"), 2, -1, true));
    EXPECT_EQ(scenetest::ReadBytes(m_folder / "again.qvi").find("inf"), std::string::npos);
}

// A document holding a number that is not finite is not saved; the file
// saved before stays as it was.
TEST_F(ProjectReadsBack, NonFiniteNumbersAreNeverWritten) {
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()}) {
        CqvDatabase db(true);
        CqvLocator* locator = PlacedLocator("a", {1, 2, 3});
        db.AddLocator(locator, true);
        ASSERT_TRUE(db.SaveQvml(PathOf("p.qvi"), 2, -1, true));
        const std::string before = scenetest::ReadBytes(m_folder / "p.qvi");
        locator->m_y = bad;
        EXPECT_FALSE(db.SaveQvml(PathOf("p.qvi"), 2, -1, true));
        EXPECT_EQ(scenetest::ReadBytes(m_folder / "p.qvi"), before);
        std::size_t files = 0;
        for (const auto& entry : fs::directory_iterator(m_folder))
            files += entry.path().filename() != "p.qvi";
        EXPECT_EQ(files, 0u);
    }
}

} // namespace
