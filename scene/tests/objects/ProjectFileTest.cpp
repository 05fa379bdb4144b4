// Saving the document as a project file and reading it back.
#include "SceneMeshFixtures.h"

#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvUV.h"

#include "database/document/CqvCreateShotHandler.h"
#include "database/document/CqvDisplayMessageHandler.h"
#include "database/document/CqvDatabase.h"
#include "database/contours/CqvHotSpot.h"
#include "database/elements/CqvIntProperty.h"
#include "database/contours/CqvMaskContour.h"
#include "database/contours/CqvPolygon2D.h"
#include "foundation/core/CqvEqualizationTable.h"
#include "database/shots/CqvPointConstraint.h"
#include "database/document/CqvShotLoadedHandler.h"
#include "database/elements/ElementIds.h"
#include "scene/objects/CsgAngleRuler.h"
#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgDistanceRuler.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/drawing/CsgMaterialMgr.h"
#include "scene/objects/CsgMesh.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/graph/CsgWorldSpace.h"
#include "scene/fuzz/ProjectFuzzEntry.h"
#include "scene/files/qvProjectQvml.h"
#include "qvml/xml/xmlSaveFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <array>
#include <cmath>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    // Binary mode keeps every byte, as the byte comparisons need. A file that cannot be opened
    // gives an empty string and no error, so callers that depend on its content check for that.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Declared early because the first tests use them; the definitions follow further down. Unnamed
// namespaces reopened in one source file are the same namespace, so the two match.
template <class T> int CountOf(CqvDatabase& db);
template <class Iterator> int Count(Iterator cursor);

std::vector<std::string> MeshBodies(const std::string& text) {
    std::vector<std::string> bodies;
    // Each body runs from its opening tag up to, but not including, the closing one. An opening
    // tag without an end stops the search, and the bodies found so far are returned.
    for (auto at = text.find("<MESH>"); at != std::string::npos; at = text.find("<MESH>", at + 1)) {
        const auto end = text.find("</MESH>", at);
        if (end == std::string::npos)
            break;
        bodies.push_back(text.substr(at, end - at));
    }
    return bodies;
}

// The reader asks this handler for shot objects. A database without one reads no shots, which the
// camera file test relies on.
struct ShotMaker : CqvCreateShotHandler {
    CqvShot* CreateShot() override { return new CqvShot; }
};

struct ImageRecorder : CqvShotLoadedHandler {
    std::vector<std::string> references;
    bool accept = true;
    bool OnShotLoaded(CqvShot*, const CqvString&, const CqvString&, const CqvString& reference) override {
        // Keeps only the last of the three strings, one entry per shot reported, so a test can
        // count the reports.
        references.emplace_back(reference.ToCharString());
        return accept;
    }
};

class ProjectFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tfproject-XXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so pattern holds the real folder name
        // only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    CqvString PathOf(const std::string& name) const { return CqvString((m_folder / name).string()); }

    void Attach(CqvDatabase& database) {
        // The database receives pointers to fixture members. They outlive it, since databases are
        // locals of the test bodies.
        database.SetCreateShotHandler(&m_shots);
        database.SetShotLoadedHandler(&m_images);
    }

    // A document of most kinds: locators, relations, a device, a sequence
    // with cameras and markers, materials (one textured), a nested mesh,
    // rulers, a free camera and preferences. With a material manager, two
    // sides of the box take the plain material.
    void Fill(CqvDatabase& db, CsgMaterialMgr* manager = nullptr) {
        auto* a = new CqvLocator;
        a->SetName("A");
        a->m_hasPosition = true;
        a->m_x = 1.5;
        a->m_y = -2;
        a->m_z = 3.25;
        a->m_hasColor = true;
        a->m_color[0] = 10;
        a->m_color[2] = 200;
        // The ids of the two locators are taken here because relations, the world space and the
        // markers below refer to locators by id.
        const std::int32_t la = db.AddLocator(a, true);
        auto* b = new CqvLocator;
        b->SetName("B");
        b->m_type = 2;
        const std::int32_t lb = db.AddLocator(b, true);

        auto* share = new CqvPointConstraint(3);
        share->SetName("level");
        // Kind 3 ties its locators to a common value on an axis, here 4.5 on axis 2, while kind 4
        // below carries a full survey point.
        share->SetAxis(2, 4.5);
        share->AddLocatorId(la);
        share->AddLocatorId(lb);
        db.AddGeometricConstraint(share, true);
        auto* survey = new CqvPointConstraint(4);
        survey->SetName("survey");
        survey->SetSurveyPoint(7, 8, 9);
        survey->AddLocatorId(lb);
        db.AddGeometricConstraint(survey, true);

        auto* space = new CsgWorldSpace;
        space->SetName("world");
        space->m_origin = la;
        space->m_firstAxisPoints[0] = la;
        space->m_firstAxisPoints[1] = lb;
        space->m_secondAxisPoints[0] = lb;
        space->m_secondAxisPoints[1] = la;
        space->m_firstAxisDirection = 1;
        space->m_secondAxisDirection = 3;
        space->m_scalePoints[0] = la;
        space->m_scalePoints[1] = lb;
        space->SetReferenceDistance(2.5);
        db.AddEntity(space, true);
        // Only two locators exist, so they alternate over the six places; the last one is
        // therefore the second locator, which the reading test looks for.
        const std::int32_t six[CqvMonoCalibrationManip::kLocatorCount] = {la, lb, la, lb, la, lb};
        auto* manip = new CqvMonoCalibrationManip(six);
        manip->SetName("mono");
        db.AddMonoCalibrationManip(manip, true);

        auto* device = new CqvCameraDevice;
        device->SetName("Body");
        device->SetFieldOfView(1, 52.5);
        device->SetDistortion(2, 0.01);
        device->SetPrincipalPoint(0, 0.5, 0.25);
        device->SetImageSize(640, 480);
        const std::int32_t deviceId = db.AddCameraDevice(device, true);

        auto* shot = new CqvShot;
        shot->SetName("walk");
        shot->SetImageSize(640, 480);
        // Frames 2, 3 and 4. The range does not start at 0, so a reader that confused frame
        // numbers with positions would be noticed.
        shot->SetFrameRange(2, 4, 1);
        shot->SetRotation(1);
        shot->SetLevelCount(1);
        shot->GetCamera().SetCameraDeviceId(deviceId);
        // The camera frames have to exist before the loop below gives each one its values, and
        // they follow the range set above.
        shot->CreateCameraFrames();
        // Values depend on the frame: frame 3 has focal length 503, principal point (320, 203) and
        // x position 3, and it alone is calibrated. Values landing on the wrong frame would show.
        for (int frame = 2; frame <= 4; ++frame) {
            shot->GetCamera().SetFocal(500 + frame, frame);
            shot->GetCamera().SetPrincipalPoint(CqvVect2<double>(320, 200 + frame), frame);
            shot->GetCamera().SetPosition(CqvVect3<double>(frame, 0.5, -1), frame);
            shot->GetCamera().SetRotation(QvmlAnglesToRotation(CqvVect3<double>(10 * frame, 5, -20)), frame);
            shot->GetCamera().SetCalibrated(frame == 3, frame);
        }
        const std::int32_t shotId = db.AddShot(shot, true);
        auto* polygon = new CqvPolygon2D;
        // No fill mode is set here, yet the reading test expects mode 2 from the polygon with this
        // name.
        polygon->SetName("roof_inversepolygons");
        polygon->AppendNode(1, 2);
        polygon->AppendNode(30, 2);
        polygon->AppendNode(15, 40.5);
        const std::int32_t contourId = db.AddContour(polygon, true);
        static_cast<CqvMaskContour*>(shot->CreateMask())->AddContour(polygon, contourId, 0);
        auto* table = new CqvEqualizationTable;
        // Four entries that map to themselves, so entry 3 must read back as 3. The record is
        // stored under key 7.
        auto* record = new IndexPermutation(4, true);
        record->ml = 12.5;
        record->w = 8;
        IndexPermutation::Insert(*table, 7, record);
        shot->SetEqualizationTable(table);
        shot->SetEqualizationFactor(0.5f);
        CqvMarker m1(100.25, 50.5);
        m1.residual = 0.5;
        // Three markers differ in the first number, 4 or 0, or in the frame, 2 or 3. The reading
        // test finds each again by those numbers and the shot id.
        db.AddMarker(m1, 4, 2, shotId, la);
        db.AddMarker(CqvMarker(10, 20), 4, 3, shotId, lb);
        db.AddMarker(CqvMarker(30, 40), 0, 2, shotId, lb);

        for (const char* name : {"pano", "second pano"}) {
            auto* stitch = new CqvStitch;
            stitch->SetName(name);
            stitch->m_shots[shotId] = shot;
            // The stitch holds one shot, linked to itself. The links must be in place before
            // ComputeGroups, which runs next.
            stitch->m_links[shotId][shotId] = true;
            stitch->ComputeGroups();
            stitch->m_camera.m_focal = 800;
            stitch->m_camera.m_position = CqvVect3<double>(0, 1, 2);
            // This focal length, not the device's own field of view, decides what the device
            // reports after reading.
            stitch->m_firstShotFocal = 700;
            stitch->m_firstShotState1 = 2;
            stitch->m_frameCameras[0].m_focal = 750;
            stitch->m_gcMode = 1;
            stitch->m_gcValue = 0.5f;
            db.AddStitch(stitch, true);
        }
        auto* spot = new CqvHotSpot;
        spot->SetDescription("door");
        spot->SetHasView(true);
        spot->SetViewPan(12);
        spot->AppendNode(1, 2, 3);
        db.AddContour(spot, true);
        db.GetPanoweldRenderParams().SetPanoramaFormat(5);

        auto* plain = new CsgTexturableColorMaterial;
        plain->SetName("brick");
        // Written as 0xRRGGBB: red 0x10, green 0x20, blue 0x30. The reading test gets the bytes in
        // blue, green, red order.
        plain->SetColor(0x102030u);
        plain->SetTransparency(0.25);
        db.AddEntity(plain, true);
        auto* textured = new CsgTexturableColorMaterial;
        // A name with a parent step and slashes, which would leave the texture folder if it were
        // used as a file name unchanged.
        textured->SetName("../evil/name");
        auto* texture = new CsgFileTexture;
        // Three pixels wide and two high. The next line colours row 1, column 2, the last pixel,
        // so swapped dimensions would be noticed.
        auto* image = new CsgFileTexture::Image(3, 2, true);
        (*image)[1][2] = CqvColor(9, 99, 199);
        texture->SetImage(image);
        textured->SetTexture(texture);
        db.AddEntity(texture, true);
        db.AddEntity(textured, true);
        // A plain pointer into the database filled last. Filling a second one moves it there, so a
        // test with two databases must use it before the second Fill.
        m_texture = texture;

        auto* outer = new CsgMesh;
        outer->SetName("outer");
        const std::vector<CqvFace*> sides = scenetest::BuildBox(outer->GetTopoMesh());
        if (manager != nullptr) {
            // The sides carry a face group number from the manager and not the material's own id,
            // so this part needs a manager.
            const int group = manager->NewFaceGroupForMaterial(plain);
            sides[2]->AddMaterialId(group);
            sides[3]->AddMaterialId(group);
        }
        outer->GetTransformParams().SetTranslation(CqvVect3<double>(1, 2, 3));
        auto* count = new CqvIntProperty("count");
        count->m_value = 42;
        outer->AddProperty(count, true);
        db.AddEntity(outer, true);
        auto* inner = new CsgMesh;
        inner->SetName("inner");
        CqvFace* mapped =
            scenetest::BuildFaces(inner->GetTopoMesh(), {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}})[0];
        CqvHalfEdge* corner = mapped->halfEdge;
        // Walks the triangle backwards from its first corner and gives each corner its own
        // coordinate; u = 0.25 becomes (0.25, 0.75, 1). The mesh adopts each coordinate before a
        // corner refers to it.
        for (double u : {0.25, 0.5, 0.75}) {
            auto* uv = new CqvUV(CqvVect3<double>(u, 1 - u, 1));
            inner->GetTopoMesh().AdoptUV(uv);
            corner->SetUV(0, uv);
            corner = corner->previous;
        }
        // The cached coordinates of the face are refreshed only after all three corners have been
        // set.
        mapped->UpdateUVCache();
        // As a child of outer the triangle moves with the outer mesh's translation, which the
        // exporter test depends on.
        inner->SetParent(outer);
        db.AddEntity(inner, true);

        db.AddEntity(new CsgDistanceRuler(CqvVect3<double>(0, 0, 0), CqvVect3<double>(3, 4, 0)), true);
        db.AddEntity(new CsgAngleRuler(CqvVect3<double>(0, 0, 0), CqvVect3<double>(1, 0, 0),
                                       CqvVect3<double>(0, 2, 0)),
                     true);
        auto* camera = new CsgCamera;
        camera->SetName("free");
        camera->SetFieldOfView(40);
        db.AddEntity(camera, true);

        db.GetDocumentPreferences().SetInteger("TF-Step", 3);
        db.GetDocumentPreferences().SetString("TF-SplitterLayout", "2x2");
    }

    fs::path m_folder;
    ShotMaker m_shots;
    ImageRecorder m_images;
    CsgFileTexture* m_texture = nullptr;
};

TEST_F(ProjectFile, SavedDocumentReadsBackElementByElement) {
    CqvDatabase source(true);
    Fill(source);
    const CqvString path = PathOf("house.qvi");
    // The 2 selects a texture format with a saver, here giving a .png, and -1 has every bit set
    // and so selects every element kind.
    ASSERT_TRUE(source.SaveQvml(path, 2, -1, false));

    // The texture went into the project's texture folder under a safe name,
    // and the document now uses that file.
    const fs::path written = m_folder / "house_TX" / "_._evil_name.png";
    EXPECT_TRUE(fs::exists(written));
    // In "../evil/name" the first dot and both slashes become underscores, while the second dot
    // stays: "_._evil_name".
    EXPECT_EQ(std::string(m_texture->GetPath().ToCharString()), written.string());
    // An outside parser confirms that the file is well-formed XML. The quotes keep the path in one
    // shell word, and the test needs xmllint to be installed.
    EXPECT_EQ(std::system(("xmllint --noout '" + (m_folder / "house.qvi").string() + "'").c_str()), 0);

    CqvDatabase read(true);
    // The handlers must be attached before loading, or the reader would have nobody to create its
    // shots.
    Attach(read);
    ASSERT_TRUE(read.LoadQvml(path, -1, nullptr));

    // An id is the element kind in the top byte and a running number below it, so the first
    // locator read is number 1 of its kind.
    CqvLocator* a = read.GetLocator((kLocatorKind << 24) | 1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetName(), CqvString("A"));
    EXPECT_TRUE(a->m_hasPosition);
    EXPECT_DOUBLE_EQ(a->m_z, 3.25);
    EXPECT_EQ(a->m_color[2], 200);
    ASSERT_NE(read.GetLocator((kLocatorKind << 24) | 2), nullptr);
    EXPECT_EQ(read.GetLocator((kLocatorKind << 24) | 2)->m_type, 2);

    int relations = 0;
    for (auto c = read.GetGeometricConstraintIterator(); !c.IsDone(); c.Next()) {
        auto* p = dynamic_cast<CqvPointConstraint*>(c.GetCurrent());
        ASSERT_NE(p, nullptr);
        // The iteration order is not assumed: each relation is recognised by its kind, and the
        // count afterwards shows that none was lost.
        if (p->GetKind() == 3) {
            EXPECT_EQ(p->GetAxis(), 2);
            EXPECT_DOUBLE_EQ(p->GetValue(), 4.5);
            EXPECT_EQ(p->GetLocatorIds().size(), 2u);
        } else {
            EXPECT_EQ(p->GetKind(), 4);
            EXPECT_DOUBLE_EQ(p->GetSurveyPoint().y, 8);
        }
        ++relations;
    }
    EXPECT_EQ(relations, 2);

    CqvMonoCalibrationManip* manip = read.GetMonoCalibrationManip((kMonoCalibrationManipKind << 24) | 1);
    ASSERT_NE(manip, nullptr);
    std::int32_t six[CqvMonoCalibrationManip::kLocatorCount] = {};
    manip->GetLocators(six);
    EXPECT_EQ(six[5], (kLocatorKind << 24) | 2);
    ASSERT_EQ(CountOf<CsgWorldSpace>(read), 1);

    CqvCameraDevice* device = read.GetCameraDevice((kCameraDeviceKind << 24) | 1);
    ASSERT_NE(device, nullptr);
    // While the document holds a stitch, devices carry its lens values.
    EXPECT_EQ(device->GetFieldOfViewState(), 3);
    // Fill gave the device 52.5, but the expected angle follows from the image width 640 and the
    // stitch's first-shot focal length 700.
    EXPECT_NEAR(device->GetFieldOfView(), QvmlFieldOfView(640, 700), 1e-9);

    CqvShot* shot = read.GetShot((kShotKind << 24) | 1);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->GetFirstFrame(), 2);
    EXPECT_EQ(shot->GetLastFrame(), 4);
    EXPECT_EQ(shot->GetRotation(), 1);
    EXPECT_EQ(shot->GetCamera().GetCameraDeviceId(), device->GetId());
    for (int frame = 2; frame <= 4; ++frame) {
        double focal = 0;
        // The getters report whether the frame has a value at all, so a lost frame fails here
        // instead of comparing a leftover 0.
        ASSERT_TRUE(shot->GetCamera().GetFocal(focal, frame)) << frame;
        EXPECT_NEAR(focal, 500 + frame, 1e-6);
        CqvVect3<double> position;
        ASSERT_TRUE(shot->GetCamera().GetPosition(position, frame));
        EXPECT_NEAR(position.x, frame, 1e-9);
        bool calibrated = false;
        shot->GetCamera().IsCalibrated(calibrated, frame);
        EXPECT_EQ(calibrated, frame == 3);
    }
    ASSERT_EQ(Count(read.GetStitchIterator()), 2);
    CqvStitch* stitch = read.GetStitchIterator().GetCurrent();
    EXPECT_EQ(stitch->GetName(), CqvString("pano"));
    EXPECT_EQ(stitch->m_shots.size(), 1u);
    EXPECT_TRUE(stitch->m_links[shot->GetId()][shot->GetId()]);
    // The focal length is expected scaled by 640 over the device's image width; for a width of 640
    // the factor is 1 and the value stays 750.
    EXPECT_NEAR(stitch->m_frameCameras[0].m_focal, 750 * 640.0 / device->GetImageWidth(), 1e-6);
    EXPECT_EQ(stitch->m_gcMode, 1);
    EXPECT_FLOAT_EQ(stitch->m_gcValue, 0.5f);
    EXPECT_EQ(read.GetPanoweldRenderParams().GetPanoramaFormat(), 5);
    int spots = 0;
    for (auto c = read.GetContourIterator(); !c.IsDone(); c.Next())
        if (auto* hs = dynamic_cast<CqvHotSpot*>(c.GetCurrent())) {
            ++spots;
            EXPECT_EQ(hs->m_viewPan, 12);
            EXPECT_EQ(hs->GetDescription(), CqvString("door"));
        }
    EXPECT_EQ(spots, 1);

    CqvMarkerDatabase& markers = read.GetMarkerDatabase();
    EXPECT_EQ(markers.GetCount(), 3);
    const int sid = shot->GetId();
    // The arguments repeat the numbers given to AddMarker: first the 4 or 0, then the frame and
    // the shot. No match means that the marker was lost or filed elsewhere.
    auto first = markers.SliceAlongDim3(4, 2, sid, 0);
    ASSERT_TRUE(first.IsMatching());
    EXPECT_NEAR(first.GetItem()->x, 100.25, 1e-9);
    EXPECT_NEAR(first.GetItem()->residual, 0.5, 1e-9);
    EXPECT_TRUE(markers.SliceAlongDim3(4, 3, sid, 0).IsMatching());
    EXPECT_TRUE(markers.SliceAlongDim3(0, 2, sid, 0).IsMatching());
    // The handler is told once for the one shot, not once for each of its three frames.
    ASSERT_EQ(m_images.references.size(), 1u);
    ASSERT_TRUE(shot->HasContourMask());
    // The mask's contours are looked up by frame, and Fill placed the polygon at frame 0.
    const auto& contours = static_cast<CqvMaskContour*>(shot->GetMask())->FindFrameContours(0);
    ASSERT_EQ(contours.size(), 1u);
    auto* polygon = dynamic_cast<CqvPolygon2D*>(contours.begin()->second);
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->GetFillMode(), 2);
    ASSERT_EQ(polygon->GetNodeCount(), 3);
    EXPECT_DOUBLE_EQ(polygon->GetNode(2)->y, 40.5);
    ASSERT_NE(shot->GetEqualizationTable(), nullptr);
    EXPECT_FLOAT_EQ(shot->GetEqualizationFactor(), 0.5f);
    const auto pair = shot->GetEqualizationTable()->find(7);
    // The record has to be found under the key 7 it was stored with, before anything is read
    // through the iterator.
    ASSERT_NE(pair, shot->GetEqualizationTable()->end());
    EXPECT_EQ(pair->second->count, 4);
    EXPECT_EQ(pair->second->entries[3], 3);
    EXPECT_DOUBLE_EQ(pair->second->ml, 12.5);

    // The totals are checked after the loop, because the checks inside run only for entities that
    // were found and would pass silently on an empty document.
    int meshes = 0, rulers = 0, cameras = 0, materials = 0;
    for (auto e = read.GetEntityIterator(); !e.IsDone(); e.Next()) {
        CqvEntity* entity = e.GetCurrent();
        if (dynamic_cast<CsgRuler*>(entity) != nullptr)
            ++rulers;
        else if (auto* mesh = dynamic_cast<CsgMesh*>(entity)) {
            ++meshes;
            if (mesh->GetName() == CqvString("outer")) {
                // The outer mesh stays a root with one child, so the nesting is restored from the
                // file and not only the two meshes.
                EXPECT_TRUE(mesh->IsRoot());
                EXPECT_EQ(mesh->GetChildCount(), 1);
                EXPECT_DOUBLE_EQ(mesh->GetTransformParams().GetTranslation().z, 3);
                ASSERT_NE(mesh->FindProperty("count"), nullptr);
                EXPECT_EQ(static_cast<CqvIntProperty*>(mesh->FindProperty("count"))->m_value, 42);
            }
        } else if (auto* camera = dynamic_cast<CsgCamera*>(entity)) {
            ++cameras;
            EXPECT_NEAR(camera->GetFieldOfView(), 40, 1e-9);
        } else if (auto* material = dynamic_cast<CsgTexturableColorMaterial*>(entity)) {
            ++materials;
            if (material->GetName() == CqvString("brick")) {
                EXPECT_NEAR(material->GetTransparency(), 0.25, 1e-9);
                unsigned char bgr[3];
                material->GetTexturableColor().GetColor(bgr);
                // 0x102030 has blue 0x30, which comes first, and red 0x10, which comes last.
                EXPECT_EQ(bgr[0], 0x30);
                EXPECT_EQ(bgr[2], 0x10);
            } else {
                auto* texture = dynamic_cast<CsgFileTexture*>(material->GetTexturableColor().GetTexture());
                ASSERT_NE(texture, nullptr);
                ASSERT_NE(texture->GetImage(), nullptr);
                // The pixel coloured in Fill: green 99 at row 1, column 2 proves that the image
                // was read back from the texture file.
                EXPECT_EQ((*texture->GetImage())[1][2].green, 99);
            }
        }
    }
    EXPECT_EQ(meshes, 2);
    EXPECT_EQ(rulers, 2);
    EXPECT_EQ(cameras, 1);
    EXPECT_EQ(materials, 2);
    std::int32_t step = 0;
    EXPECT_TRUE(read.GetDocumentPreferences().GetInteger("TF-Step", step));
    EXPECT_EQ(step, 3);
}

TEST_F(ProjectFile, LoadSaveLoadSaveGivesIdenticalBytes) {
    CqvDatabase source(true);
    CsgMaterialMgr sourceMaterials(&source);
    // Each database gets its own manager before it is filled or loaded, since face groups are
    // numbered by the manager.
    source.SetMaterialMgr(&sourceMaterials);
    Fill(source, &sourceMaterials);
    ASSERT_TRUE(source.SaveQvml(PathOf("a.qvi"), 2, -1, false));
    CqvDatabase once(true);
    CsgMaterialMgr onceMaterials(&once);
    once.SetMaterialMgr(&onceMaterials);
    Attach(once);
    ASSERT_TRUE(once.LoadQvml(PathOf("a.qvi"), -1, nullptr));
    ASSERT_TRUE(once.SaveQvml(PathOf("b.qvi"), 2, -1, false));
    CqvDatabase twice(true);
    CsgMaterialMgr twiceMaterials(&twice);
    twice.SetMaterialMgr(&twiceMaterials);
    Attach(twice);
    ASSERT_TRUE(twice.LoadQvml(PathOf("b.qvi"), -1, nullptr));
    ASSERT_TRUE(twice.SaveQvml(PathOf("c.qvi"), 2, -1, false));
    // The file a.qvi is written from the document built in memory, b.qvi and c.qvi from documents
    // that were read. Whole files are therefore compared from the second on, and a.qvi only by its
    // meshes.
    const std::string b = ReadAll(m_folder / "b.qvi");
    std::string c = ReadAll(m_folder / "c.qvi");
    // Only the recorded path and the texture folder's name differ.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"c.qvi", "b.qvi"}, {"c_TX", "b_TX"}}) {
        // The search resumes at the same place without looping for ever, because the replacement
        // does not contain the text searched for.
        for (auto at = c.find(from); at != std::string::npos; at = c.find(from, at))
            c.replace(at, from.size(), to);
    }
    EXPECT_EQ(b, c);
    // A read keeps the numbering of vertices, faces, corners, texture
    // coordinates and normals, so even the first save comes back unchanged.
    const std::vector<std::string> first = MeshBodies(ReadAll(m_folder / "a.qvi"));
    // Without this count, two empty lists would compare equal and the next check would say
    // nothing.
    EXPECT_EQ(first.size(), 2u);
    EXPECT_EQ(first, MeshBodies(b));
}

} // namespace

namespace {

// TF_TEST_DATA_DIR comes from the build and must expand to a string.
std::string SeedPath(const std::string& name) { return std::string(TF_TEST_DATA_DIR) + "/project-seeds/" + name; }

int CountEntities(CqvDatabase& db, const std::function<bool(CqvEntity*)>& take) {
    int n = 0;
    for (auto e = db.GetEntityIterator(); !e.IsDone(); e.Next())
        n += take(e.GetCurrent()) ? 1 : 0;
    return n;
}

template <class T> int CountOf(CqvDatabase& db) {
    return CountEntities(db, [](CqvEntity* e) { return dynamic_cast<T*>(e) != nullptr; });
}

// The cursor is taken by value, so counting does not move the caller's iterator.
template <class Iterator> int Count(Iterator cursor) {
    int n = 0;
    for (; !cursor.IsDone(); cursor.Next())
        ++n;
    return n;
}

// Hostile and odd files: the reader's answer and what it kept.
TEST_F(ProjectFile, HostileFilesGiveTheirResultWithoutHarm) {
    struct Case {
        const char* seed;
        // Whether the load as a whole succeeds. The counts are checked in either case, and for the
        // two refused files they are all zero: a failed load leaves none of these elements behind.
        bool loads;
        int locators, devices, shots, markers, rulers;
    };
    const Case cases[] = {
        {"colliding-ids.qvi", true, 1, 1, 1, 1, 0},
        {"missing-references.qvi", true, 0, 0, 1, 1, 0},
        {"absurd-range.qvi", false, 0, 0, 0, 0, 0},
        {"zero-step.qvi", false, 0, 0, 0, 0, 0},
        {"odd-rulers.qvi", true, 0, 0, 0, 0, 1},
        {"deep-nesting.qvi", true, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CqvDatabase db(true);
        // Only the shot creator is set. Shots are read and kept without a handler for loaded
        // shots.
        db.SetCreateShotHandler(&m_shots);
        EXPECT_EQ(db.LoadQvml(CqvString(SeedPath(c.seed)), -1, nullptr), c.loads) << c.seed;
        EXPECT_EQ(Count(db.GetLocatorIterator()), c.locators) << c.seed;
        EXPECT_EQ(Count(db.GetCameraDeviceIterator()), c.devices) << c.seed;
        EXPECT_EQ(Count(db.GetShotIterator()), c.shots) << c.seed;
        EXPECT_EQ(db.GetMarkerDatabase().GetCount(), c.markers) << c.seed;
        EXPECT_EQ(CountOf<CsgRuler>(db), c.rulers) << c.seed;
    }
}

TEST_F(ProjectFile, DanglingReferencesAreKeptAndMissingMaterialsSupplied) {
    CqvDatabase db(true);
    db.SetCreateShotHandler(&m_shots);
    ASSERT_TRUE(db.LoadQvml(CqvString(SeedPath("missing-references.qvi")), -1, nullptr));
    CqvShot* shot = db.GetShot((kShotKind << 24) | 1);
    ASSERT_NE(shot, nullptr);
    // Device 42 is not in the document, but the shot keeps the number instead of being reset. The
    // relation below keeps its locators 77 and 78 in the same way.
    EXPECT_EQ(shot->GetCamera().GetCameraDeviceId(), (kCameraDeviceKind << 24) | 42);
    auto relations = db.GetGeometricConstraintIterator();
    ASSERT_FALSE(relations.IsDone());
    auto* relation = dynamic_cast<CqvPointConstraint*>(relations.GetCurrent());
    ASSERT_NE(relation, nullptr);
    EXPECT_EQ(relation->GetLocatorIds(), (std::vector<int>{(kLocatorKind << 24) | 77, (kLocatorKind << 24) | 78}));
    EXPECT_EQ(CountEntities(db,
                            [](CqvEntity* e) {
                                auto* m = dynamic_cast<CsgTexturableColorMaterial*>(e);
                                return m != nullptr && m->GetName() == CqvString("Material");
                            }),
              1);
}

TEST_F(ProjectFile, ImportedIdsMovePastThoseInUse) {
    CqvDatabase db(true);
    // Occupies locator numbers 1 to 12 before the import, so number 3 from the file would collide.
    for (int i = 0; i < 12; ++i)
        db.AddLocator(new CqvLocator, false);
    const std::string file = (m_folder / "import.qvi").string();
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before it is loaded.
    std::ofstream(file) << "<QVML v=\"1.2.2\"><L i=\"3\" n=\"imported\"/><PREL t=\"x\" ll=\"3\"/>"
                           "<SHOT i=\"1\" w=\"10\" h=\"10\"><CFRM fovx=\"40\"/><IPLN><IFRM><M i=\"3\" x=\"1\" "
                           "y=\"1\"/></IFRM></IPLN></SHOT><L n=\"fresh\"/></QVML>";
    db.SetCreateShotHandler(&m_shots);
    ASSERT_TRUE(db.LoadQvml(CqvString(file), -1, nullptr));
    // The file's number 3 is moved past the 12 in use: 12 + 3 = 15. The relation and the marker
    // name locator 3 as well and have to follow to 15.
    CqvLocator* moved = db.GetLocator((kLocatorKind << 24) | 15);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetName(), CqvString("imported"));
    auto* relation = dynamic_cast<CqvPointConstraint*>(db.GetGeometricConstraintIterator().GetCurrent());
    ASSERT_NE(relation, nullptr);
    EXPECT_EQ(relation->GetLocatorIds(), std::vector<int>{(kLocatorKind << 24) | 15});
    auto marker = db.GetMarkerDatabase().SliceAlongDim1(4, 0, (kShotKind << 24) | 1, (kLocatorKind << 24) | 15);
    EXPECT_TRUE(marker.IsMatching());
    // The 12 from before, the numbered one and the one without a number make 14.
    EXPECT_EQ(Count(db.GetLocatorIterator()), 14);
}

TEST_F(ProjectFile, LoadMasksAndCameraImports) {
    const CqvString seed(SeedPath("camera-file.qvi"));
    {
        // Importing a project's scene: materials, scene and preferences only.
        CqvDatabase db(true);
        Attach(db);
        // The mask 1 selects what is read, in contrast to the -1 used elsewhere, which has every
        // bit set.
        ASSERT_TRUE(db.LoadQvml(seed, 1, nullptr));
        EXPECT_EQ(Count(db.GetLocatorIterator()), 0);
        EXPECT_EQ(Count(db.GetCameraDeviceIterator()), 0);
        EXPECT_EQ(Count(db.GetShotIterator()), 0);
        EXPECT_EQ(CountOf<CsgTexturableColorMaterial>(db), 1);
        std::int32_t step = 0;
        EXPECT_TRUE(db.GetDocumentPreferences().GetInteger("TF-Step", step));
    }
    {
        // A camera file: no create-shot handler, so neither shots nor free cameras.
        CqvDatabase db(true);
        // The same file without any handler still loads successfully; what needs the creator is
        // left out and no error is reported.
        ASSERT_TRUE(db.LoadQvml(seed, -1, nullptr));
        EXPECT_EQ(Count(db.GetLocatorIterator()), 1);
        EXPECT_EQ(Count(db.GetCameraDeviceIterator()), 2);
        EXPECT_EQ(Count(db.GetShotIterator()), 0);
        EXPECT_EQ(CountOf<CsgCamera>(db), 0);
        // The last device read is the active selection.
        EXPECT_EQ(db.GetActiveSelectionKind(), kCameraDeviceKind);
    }
    {
        // The numbered device wins, and the file's own version 1.0 flips it.
        CqvDatabase db(true);
        // The result is a device separate from the document, and the caller has to delete it,
        // hence the smart pointer.
        std::unique_ptr<CqvCameraDevice> device(db.ReadCameraDeviceFile(seed));
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->GetName(), CqvString("numbered"));
        double x = 0, y = 0;
        device->GetPrincipalPoint(x, y);
        EXPECT_DOUBLE_EQ(y, 0.75);
        // A readable project without a device and a file that does not exist are both answered
        // with null.
        EXPECT_EQ(db.ReadCameraDeviceFile(CqvString(SeedPath("odd-rulers.qvi"))), nullptr);
        EXPECT_EQ(db.ReadCameraDeviceFile(PathOf("absent.qvi")), nullptr);
    }
}

TEST_F(ProjectFile, OldVersionsFlipVerticalImageCoordinates) {
    const std::string text = ReadAll(SeedPath("camera-file.qvi"));
    struct Case {
        const char* version;
        double markerY;
        double principalY;
    };
    // Only version 1.0 measures y from the other edge. Each pair adds up to 600, so the values are
    // mirrored as 600 - y: 100 becomes 500 and 150 becomes 450.
    const Case cases[] = {{"1.0", 500, 450}, {"1.1", 100, 150}, {"1.1.1", 100, 150}, {"1.2.2", 100, 150}};
    for (const Case& c : cases) {
        std::string copy = text;
        // The seven characters are v="1.0" with its quotes. The seed must contain this text, since
        // replace throws when the search finds nothing.
        copy.replace(copy.find("v=\"1.0\""), 7, std::string("v=\"") + c.version + "\"");
        const std::string file = (m_folder / "versioned.qvi").string();
        std::ofstream(file) << copy;
        CqvDatabase db(true);
        Attach(db);
        ASSERT_TRUE(db.LoadQvml(CqvString(file), -1, nullptr)) << c.version;
        CqvShot* shot = db.GetShot((kShotKind << 24) | 2);
        ASSERT_NE(shot, nullptr) << c.version;
        // Frame 0 of the shot, and a marker from the group numbered 4.
        auto marker = db.GetMarkerDatabase().SliceAlongDim3(4, 0, shot->GetId(), 0);
        ASSERT_TRUE(marker.IsMatching()) << c.version;
        EXPECT_DOUBLE_EQ(marker.GetItem()->y, c.markerY) << c.version;
        CqvVect2<double> principal;
        ASSERT_TRUE(shot->GetCamera().GetPrincipalPoint(principal, 0)) << c.version;
        EXPECT_DOUBLE_EQ(principal.y, c.principalY) << c.version;
    }
}

TEST_F(ProjectFile, FailedSaveChangesNoFileAndNoTexturePath) {
    CqvDatabase db(true);
    Fill(db);
    // The path before any save; a failed save must not have pointed the texture at a file that was
    // never written.
    const CqvString before = m_texture->GetPath();
    EXPECT_FALSE(db.SaveQvml(PathOf("missing-folder/house.qvi"), 2, -1, false));
    EXPECT_EQ(m_texture->GetPath(), before);
    // Saving does not create the project's own folder, so a path into a folder that does not exist
    // fails and leaves no trace.
    EXPECT_FALSE(fs::exists(m_folder / "missing-folder"));

    // A shot without any camera frame cannot be written: the old project
    // and its textures stay as they were.
    ASSERT_TRUE(db.SaveQvml(PathOf("house.qvi"), 2, -1, false));
    const std::string saved = ReadAll(m_folder / "house.qvi");
    const CqvString texturePath = m_texture->GetPath();
    const std::string image = ReadAll(texturePath.ToCharString());
    db.AddShot(new CqvShot, true);
    // Changes something the file records, so that a file written in spite of the failure would
    // differ from the saved bytes.
    db.GetDocumentPreferences().SetInteger("TF-Step", 5);
    EXPECT_FALSE(db.SaveQvml(PathOf("house.qvi"), 2, -1, false));
    EXPECT_EQ(ReadAll(m_folder / "house.qvi"), saved);
    EXPECT_EQ(m_texture->GetPath(), texturePath);
    EXPECT_EQ(ReadAll(texturePath.ToCharString()), image);
    std::set<std::string> leftovers;
    for (const auto& entry : fs::directory_iterator(m_folder / "house_TX"))
        leftovers.insert(entry.path().filename().string());
    // Only the image and the folder's marker file may remain. A temporary left behind by the
    // failed save would show as a third name.
    EXPECT_EQ(leftovers, (std::set<std::string>{"_._evil_name.png", ".tessaform-textures"}));
}

TEST_F(ProjectFile, DefaultMaterialsAreTakenOutAfterLoading) {
    const std::string file = (m_folder / "defaults.qvi").string();
    std::ofstream(file) << "<QVML v=\"1.2.2\"><MTL i=\"1\" n=\"Default Material\"/><MTL i=\"2\" "
                           "n=\"default material_12\"/><MTL i=\"3\" n=\"Default Materials\"/><MTL i=\"4\" "
                           "n=\"my default material\"/></QVML>";
    CqvDatabase db(true);
    ASSERT_TRUE(db.LoadQvml(CqvString(file), -1, nullptr));
    std::vector<std::string> kept;
    for (auto e = db.GetEntityIterator(); !e.IsDone(); e.Next())
        kept.emplace_back(e.GetCurrent()->GetName().ToCharString());
    // Letter case is ignored, and a suffix such as "_12" still counts as the default. The plural
    // and a name that only contains the words are kept, in the order of the file.
    EXPECT_EQ(kept, (std::vector<std::string>{"Default Materials", "my default material"}));
}

TEST_F(ProjectFile, EmptyingTheDocumentEmptiesItsMaterialManager) {
    CqvDatabase source(true);
    CsgMaterialMgr sourceMaterials(&source);
    source.SetMaterialMgr(&sourceMaterials);
    Fill(source, &sourceMaterials);
    ASSERT_TRUE(source.SaveQvml(PathOf("a.qvi"), 2, -1, false));

    CqvDatabase db(true);
    CsgMaterialMgr materials(&db);
    db.SetMaterialMgr(&materials);
    Attach(db);
    ASSERT_TRUE(db.LoadQvml(PathOf("a.qvi"), -1, nullptr));
    ASSERT_FALSE(materials.GetLoadedIds().empty());
    // Group 1 has an owner after loading; -1 is the answer for a group nobody owns.
    ASSERT_NE(materials.GetFaceGroupOwnerSerial(1), -1);

    db.RemoveAll();
    EXPECT_TRUE(materials.GetLoadedIds().empty());
    EXPECT_EQ(materials.GetFaceGroupOwnerSerial(1), -1);
    // Numbering starts at 1 again, so no group of the removed document is still counted. The 7 is
    // the owner looked for below.
    EXPECT_EQ(materials.NewFaceGroup(7), 1);

    // Detached, the manager keeps what it holds.
    db.SetMaterialMgr(nullptr);
    db.RemoveAll();
    // RemoveAll on the database no longer reaches the manager once it is detached, so group 1
    // still belongs to 7.
    EXPECT_EQ(materials.GetFaceGroupOwnerSerial(1), 7);
    // Attached again and left so: the database, destroyed after the manager
    // here, must not call it then.
    db.SetMaterialMgr(&materials);
}

TEST(ProjectFuzzSeeds, ReplayWholeAndCut) {
    for (const char* name : {"colliding-ids.qvi", "missing-references.qvi", "absurd-range.qvi", "zero-step.qvi",
                             "odd-rulers.qvi", "deep-nesting.qvi", "camera-file.qvi"}) {
        const std::string bytes = ReadAll(SeedPath(name));
        // A seed that cannot be read comes back empty, and the replay would then prove nothing.
        ASSERT_FALSE(bytes.empty()) << name;
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        EXPECT_NE(projectFuzzLoad(data, bytes.size()), kProjectFuzzBroken) << name;
        // Prefixes of 0, 97, 194 and so on cut the file at unrelated places, often inside a tag or
        // a value. Any answer but broken is accepted.
        for (std::size_t size = 0; size < bytes.size(); size += 97)
            EXPECT_NE(projectFuzzLoad(data, size), kProjectFuzzBroken) << name << " cut to " << size;
    }
}

} // namespace

namespace {

// A grid mesh of 2 n^2 triangles.
CsgMesh* MakeGrid(int n) {
    auto* mesh = new CsgMesh;
    mesh->SetName("grid");
    CqvTopoMeshAPI api(&mesh->GetTopoMesh());
    std::vector<CqvVertex*> v;
    // Vertices are stored row by row, n + 1 to a row, and the lookup below relies on that order:
    // for n = 150, vertex (2, 1) has index 1 * 151 + 2 = 153.
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            v.push_back(api.AddVertex(CqvVect3<double>(x, y, 0.001 * x * y)));
    const auto at = [&](int x, int y) { return v[static_cast<std::size_t>(y * (n + 1) + x)]; };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The two triangles of a cell share the diagonal from (x, y) to (x + 1, y + 1) and run
            // in the same direction, so their sides face alike.
            CqvCollection<CqvVertex*> a, b;
            a.Add(at(x, y));
            a.Add(at(x + 1, y));
            a.Add(at(x + 1, y + 1));
            b.Add(at(x, y));
            b.Add(at(x + 1, y + 1));
            b.Add(at(x, y + 1));
            api.AddFace(a);
            api.AddFace(b);
        }
    return mesh;
}

// A child saving over the project, killed at random moments, leaves the
// old or the new file whole, and texture images whole.
TEST_F(ProjectFile, KilledSaveLeavesOldOrNewFileWhole) {
    const CqvString path = PathOf("big.qvi");
    CqvDatabase next(true);
    Fill(next);
    // 151 * 151 vertices and 45000 triangles make the save last long enough for kills to fall
    // inside it.
    next.AddEntity(MakeGrid(150), true);
    CsgFileTexture* nextTexture = m_texture;
    // One complete save is timed, and the length of the kill window follows from it on any
    // machine.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(next.SaveQvml(path, 2, -1, true));
    // Kills fall anywhere in a save's duration and a little after.
    const auto window = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - started).count() * 5 / 4 + 1;
    // Both versions go to the same path, so the bytes of the new project are read before the old
    // one is saved over them.
    const std::string newBytes = ReadAll(m_folder / "big.qvi");
    const std::string newImage = ReadAll(m_folder / "big_TX" / "_._evil_name.png");

    CqvDatabase old(true);
    // Fill points m_texture at the old document's texture, and the next line changes one pixel
    // there, so the two images differ.
    Fill(old);
    (*m_texture->GetImage())[0][0] = CqvColor(1, 2, 3);
    ASSERT_TRUE(old.SaveQvml(path, 2, -1, true));
    const std::string oldBytes = ReadAll(m_folder / "big.qvi");
    const std::string oldImage = ReadAll(m_folder / "big_TX" / "_._evil_name.png");
    // If the two versions were equal, the checks below could not tell old from new and would pass
    // for any mixture.
    ASSERT_NE(oldBytes, newBytes);
    ASSERT_NE(oldImage, newImage);

    // The seed fixes the sequence of delays, but what a child has reached when it is killed still
    // varies from run to run.
    std::srand(4217);
    int sawOld = 0, sawNew = 0;
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child works on its own copy of the document, so the parent's next stays
            // unchanged by whatever the save does in memory.
            next.SaveQvml(path, 2, -1, true);
            // Leaves without running destructors or exit handlers, so the child does not tear down
            // the test it shares with the parent.
            std::_Exit(0);
        }
        ::usleep(static_cast<useconds_t>(std::rand() % window));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure that it is gone and writes nothing more before the
        // files are read.
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string bytes = ReadAll(m_folder / "big.qvi");
        ASSERT_TRUE(bytes == oldBytes || bytes == newBytes) << "round " << round;
        // The image may already be new while the project is still old; the reverse is ruled out
        // below. The textures must therefore be in place before the project file is replaced.
        const std::string image = ReadAll(m_folder / "big_TX" / "_._evil_name.png");
        ASSERT_TRUE(image == oldImage || image == newImage) << "round " << round;
        // A new project never stands beside an old image.
        ASSERT_TRUE(bytes == oldBytes || image == newImage) << "round " << round;
        (bytes == oldBytes ? sawOld : sawNew)++;
        // Puts the old project back, so that the next round again has an old file to be replaced.
        if (bytes == newBytes) {
            ASSERT_TRUE(old.SaveQvml(path, 2, -1, true));
        }
    }
    (void)nextTexture;
    // Each round counts once. The split is left open, because timing may let every kill fall on
    // the same side.
    EXPECT_EQ(sawOld + sawNew, 12);

    // What the killed saves left, and a planted file of each kind so that the
    // check never passes empty, goes at the next start (opening the project),
    // whatever its age; a temporary that a running program holds locked stays
    // until it lets go, and files of other names stay.
    std::ofstream(m_folder / ".tfsave-Killed") << "left";
    std::ofstream(m_folder / "big_TX" / ".tftex-Killed") << "left";
    std::ofstream(m_folder / "big_TX" / ".tfsave-Killed") << "left";
    // Differs from a real temporary only in having seven characters after the dash instead of six.
    // The next file lacks the leading dot. Both must survive the cleaning.
    std::ofstream(m_folder / ".tfsave-toolong") << "left";
    std::ofstream(m_folder / "big_TX" / "tftex-Killed") << "left";
    // The first pipe carries the holder's answer to the parent, and the second keeps the holder
    // waiting until the parent closes it.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        std::string held = (m_folder / ".tfsave-XXXXXX").string();
        // The call completes the X's in held and gives back a descriptor, which the child keeps
        // open until it ends.
        const int fd = xmlCreateOwnedTemporary(held);
        char done = fd >= 0 ? 'y' : 'n';
        (void)!::write(ready[1], &done, 1);
        (void)!::read(release[0], &done, 1);
        std::_Exit(0);
    }
    char answer = 0;
    // Blocks until the holder has created its file, so the listing below cannot run too early.
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    // Lists both folders. Names from the texture folder keep a "big_TX/" prefix, since the same
    // name may stand in either one.
    const auto temporaries = [this] {
        std::set<std::string> found;
        for (const std::string sub : {"", "big_TX/"})
            for (const auto& entry : fs::directory_iterator(m_folder / sub)) {
                const std::string name = entry.path().filename().string();
                // rfind with position 0 can only match at the start, so this tests for a prefix.
                if (name.rfind(".tfsave-", 0) == 0 || name.rfind(".tftex-", 0) == 0 || name == "tftex-Killed")
                    found.insert(sub + name);
            }
        return found;
    };
    std::set<std::string> planted = temporaries();
    // Three planted temporaries, two files of other names and the held one make six; whatever the
    // killed saves left comes on top.
    EXPECT_GE(planted.size(), 6u);
    CqvDatabase reopened(true);
    Attach(reopened);
    // Loading is what triggers the cleaning, so the two listings around it show its effect.
    ASSERT_TRUE(reopened.LoadQvml(path, -1, nullptr));
    std::set<std::string> left = temporaries();
    std::string heldName;
    for (const std::string& name : left)
        if (name != ".tfsave-toolong" && name != "big_TX/tftex-Killed")
            heldName = name;
    // The held name is random, so it is found by elimination. If the held file were gone or a
    // second temporary left, the sets would differ.
    EXPECT_EQ(left, (std::set<std::string>{heldName, ".tfsave-toolong", "big_TX/tftex-Killed"}));
    EXPECT_EQ(heldName.rfind(".tfsave-", 0), 0u);

    // Once its program has ended, the next save takes it too.
    ::close(release[1]);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    ::close(release[0]);
    // The parent has closed its end and waited, so the holder is gone and its file no longer
    // protected when this save cleans up.
    ASSERT_TRUE(next.SaveQvml(path, 2, -1, true));
    EXPECT_EQ(temporaries(), (std::set<std::string>{".tfsave-toolong", "big_TX/tftex-Killed"}));
}

} // namespace

namespace {

// The landed exporters read a saved project: every point they write is a
// world point of the document's meshes.
TEST_F(ProjectFile, ExportersReadTheSavedProject) {
    // The programs are looked for relative to the working directory. When either one is absent the
    // test is skipped, not failed.
    const fs::path programs = fs::current_path() / "bin";
    if (!fs::exists(programs / "Qvml2Obj") || !fs::exists(programs / "Qvml2Stl"))
        GTEST_SKIP() << "exporter programs not built";
    CqvDatabase db(true);
    Fill(db);
    ASSERT_TRUE(db.SaveQvml(PathOf("scene.qvi"), 2, -1, true));
    // The box moved by (1, 2, 3), and the triangle inside it.
    std::set<std::array<long, 3>> world;
    // The corners of the box lie at -1 and 1, so after the move x is 0 or 2, y is 1 or 3 and z is
    // 2 or 4, all held in thousandths.
    for (int x : {-1, 1})
        for (int y : {-1, 1})
            for (int z : {-1, 1})
                world.insert({(x + 1) * 1000L, (y + 2) * 1000L, (z + 3) * 1000L});
    // The triangle's corners (0, 0, 0), (1, 0, 0) and (0, 1, 0) with the parent's translation
    // added; the nested mesh has none of its own.
    for (const auto& p : {std::array<long, 3>{1, 2, 3}, {2, 2, 3}, {1, 3, 3}})
        world.insert({p[0] * 1000, p[1] * 1000, p[2] * 1000});
    // Rounding to whole thousandths lets decimal text be compared exactly: 0.9999996 and 1 both
    // become 1000.
    const auto key = [](double x, double y, double z) {
        return std::array<long, 3>{std::lround(x * 1000), std::lround(y * 1000), std::lround(z * 1000)};
    };
    for (const char* program : {"Qvml2Obj", "Qvml2Stl"}) {
        const bool obj = std::string(program) == "Qvml2Obj";
        const fs::path out = m_folder / (obj ? "scene.obj" : "scene.stl");
        const std::string command =
            "'" + (programs / program).string() + "' '" + (m_folder / "scene.qvi").string() + "' '" + out.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << program;
        std::ifstream in(out);
        std::string line;
        std::set<std::array<long, 3>> seen;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string word;
            fields >> word;
            // Text STL names its points "vertex" and OBJ "v". The whole word is compared, so the
            // OBJ lines "vn" and "vt" are not taken for points.
            if (word == "vertex" || (obj && word == "v")) {
                double x = 0, y = 0, z = 0;
                fields >> x >> y >> z;
                seen.insert(key(x, y, z));
            }
        }
        // Sets ignore repeats, which STL needs because it writes a shared corner once per
        // triangle. Equality also catches points that should not be there.
        EXPECT_EQ(seen, world) << program;
    }
}

} // namespace

namespace {

int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    // Continues one character after each hit, so overlapping occurrences would be counted as well.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The element-kind flags choose what is written; relations, reference
// systems and preferences always are.
TEST_F(ProjectFile, FlagsChooseTheKindsWritten) {
    CqvDatabase db(true);
    Fill(db);
    struct Case {
        int flags;
        int locators, shots, markers, materials, sceneObjects, rulers, relations, systems, prefs;
    };
    // Markers are written inside their shot, so flag 4 alone gives none and 2 | 4 gives all three.
    // The last three columns are the same for every combination.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0, 2, 2, 1},
        {4, 0, 0, 0, 0, 0, 0, 2, 2, 1},
        {2, 0, 1, 0, 0, 0, 0, 2, 2, 1},
        {2 | 4, 0, 1, 3, 0, 0, 0, 2, 2, 1},
        {1 | 8, 2, 0, 0, 0, 2, 2, 2, 2, 1},
        {0x10, 0, 0, 0, 2, 0, 0, 2, 2, 1},
    };
    for (const Case& c : cases) {
        // Format 0 has no image saver, so these saves write no texture files.
        ASSERT_TRUE(db.SaveQvml(PathOf("flags.qvi"), 0, c.flags, true)) << c.flags;
        const std::string text = ReadAll(m_folder / "flags.qvi");
        // The space after the name keeps longer tags out of the count: "<M " matches neither "<MTL
        // " nor "<MESH>".
        EXPECT_EQ(Occurrences(text, "<L "), c.locators) << c.flags;
        EXPECT_EQ(Occurrences(text, "<SHOT "), c.shots) << c.flags;
        EXPECT_EQ(Occurrences(text, "<M "), c.markers) << c.flags;
        EXPECT_EQ(Occurrences(text, "<MTL "), c.materials) << c.flags;
        EXPECT_EQ(Occurrences(text, "<SOBJ "), c.sceneObjects) << c.flags;
        EXPECT_EQ(Occurrences(text, "<RULER "), c.rulers) << c.flags;
        EXPECT_EQ(Occurrences(text, "<PREL "), c.relations) << c.flags;
        EXPECT_EQ(Occurrences(text, "<RSYS "), c.systems) << c.flags;
        EXPECT_EQ(Occurrences(text, "<PREFS"), c.prefs) << c.flags;
    }
}

// A texture format without a saver writes no image: the MAP has no img
// and the texture keeps its path.
TEST_F(ProjectFile, UnknownTextureFormatWritesNoImage) {
    CqvDatabase db(true);
    Fill(db);
    // A known path set beforehand, so that a save which replaced or cleared it would show.
    m_texture->SetPath("kept.png");
    for (const int format : {0, 7}) {
        ASSERT_TRUE(db.SaveQvml(PathOf("plain.qvi"), format, -1, false)) << format;
        const std::string text = ReadAll(m_folder / "plain.qvi");
        EXPECT_EQ(Occurrences(text, "img=\"plain_TX"), 0) << format;
        EXPECT_EQ(m_texture->GetPath(), CqvString("kept.png")) << format;
        // The folder is still created but holds nothing. is_empty throws if the folder does not
        // exist, so both facts are checked.
        EXPECT_TRUE(fs::is_empty(m_folder / "plain_TX")) << format;
    }
}

} // namespace

namespace {

struct MessageRecorder : CqvDisplayMessageHandler {
    // Keeps every code in order of arrival, so a message sent twice would be seen as well.
    std::vector<int> codes;
    void DisplayMessage(int code) override { codes.push_back(code); }
};

// Files of the panorama program older than 1.2.0 bring outdated
// equalisation; the file's own producer decides, not the running program.
TEST_F(ProjectFile, OldPanoramaFilesAskForNewEqualisation) {
    struct Case {
        const char* app;
        const char* version;
        bool told;
    };
    // Both conditions are needed: the fourth file is old but comes from another program, and the
    // third comes from the panorama program but is new enough.
    const Case cases[] = {{"Panoweld 2.0", "1.1.1", true},
                          {"Panoweld", "1.0", true},
                          {"Panoweld 2.5", "1.2.0", false},
                          {"Tessaform 1.0", "1.1.1", false}};
    for (const Case& c : cases) {
        const std::string file = (m_folder / "pano.qvi").string();
        std::ofstream(file) << "<QVML v=\"" << c.version << "\" app=\"" << c.app << "\"/>";
        CqvDatabase db(true);
        MessageRecorder messages;
        db.SetDisplayMessageHandler(&messages);
        ASSERT_TRUE(db.LoadQvml(CqvString(file), -1, nullptr)) << c.app;
        // The message is expected exactly once with code 2; in the other cases there must be no
        // message at all.
        EXPECT_EQ(messages.codes, c.told ? std::vector<int>{2} : std::vector<int>{}) << c.app << " " << c.version;
    }
}

} // namespace

namespace {

CqvStitch* StitchNamed(CqvDatabase& db, const char* name) {
    // Returns the first stitch with the name or null, and callers check for null before using it.
    for (auto c = db.GetStitchIterator(); !c.IsDone(); c.Next())
        if (c.GetCurrent()->GetName() == CqvString(name))
            return c.GetCurrent();
    return nullptr;
}

// Output settings and the horizon go out and come back as they were; codes
// the file has no word for come back as the reader's fall-back.
TEST_F(ProjectFile, PanoramaOutputAndHorizonSurviveSaveAndLoad) {
    struct Case {
        int sharpening, mode, interpolation;
        int viewWidth, viewHeight, width, height;
        bool horizonFlag;
        std::array<double, 3> angles;
        // What the reader must return where it can differ from what was set; the remaining fields
        // are expected back unchanged, except the mode.
        int readSharpening, readInterpolation;
    };
    const Case cases[] = {
        // The defaults of a fresh document.
        {1, 0, 2, 0, 0, 0, 0, true, {0, 0, 0}, 1, 2},
        {0, 1, 1, 640, 480, 4000, 2000, false, {10, -20, 30}, 0, 1},
        {2, 0, 3, 1, 2, 3, 4, true, {0, 45, 0}, 2, 3},
        {3, 1, 7, -5, 0, 8192, 4096, false, {0, 0, 0}, 3, 7},
        // Out of range: sharpening 9 is written "normal", interpolation 0 and 8 have no word.
        {9, 5, 0, 0, 0, 0, 0, true, {1, 2, 3}, 1, 2},
        {0, 0, 8, 0, 0, 0, 0, true, {0, 0, 0}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sf " << c.sharpening << " int " << c.interpolation);
        CqvDatabase source(true);
        // Each case starts from a freshly filled document, so no setting is carried over from the
        // one before.
        Fill(source);
        CqvPanoweldRenderParams& params = source.GetPanoweldRenderParams();
        params.SetSharpening(c.sharpening);
        params.SetRenderingMode(c.mode);
        params.SetInterpolation(c.interpolation);
        params.SetViewSize(c.viewWidth, c.viewHeight);
        params.SetOutputSize(c.width, c.height);
        CqvStitch* pano = StitchNamed(source, "pano");
        ASSERT_NE(pano, nullptr);
        pano->m_horizonFlag = c.horizonFlag;
        const CqvMatrix33 rotation = QvmlAnglesToRotation(CqvVect3<double>(c.angles[0], c.angles[1], c.angles[2]));
        // The rotation is stored as nine numbers, row by row, so index 4 is the middle entry.
        pano->m_horizonRotation = {rotation.a00, rotation.a01, rotation.a02, rotation.a10, rotation.a11,
                                   rotation.a12, rotation.a20, rotation.a21, rotation.a22};
        const CqvString path = PathOf("pano.qvi");
        ASSERT_TRUE(source.SaveQvml(path, 2, -1, false));
        // A level horizon with its flag set says nothing and is left out.
        const bool level = c.horizonFlag && c.angles == std::array<double, 3>{0, 0, 0};
        // Both conditions count: the fourth case has zero angles but a cleared flag, so its
        // horizon is written.
        EXPECT_EQ(ReadAll(m_folder / "pano.qvi").find("<HZ") == std::string::npos, level);

        CqvDatabase read(true);
        Attach(read);
        ASSERT_TRUE(read.LoadQvml(path, -1, nullptr));
        const CqvPanoweldRenderParams& back = read.GetPanoweldRenderParams();
        EXPECT_EQ(back.GetSharpening(), c.readSharpening);
        // The mode has only two readable values: 1 comes back as 1, and the 5 of the fifth case as
        // 0.
        EXPECT_EQ(back.GetRenderingMode(), c.mode == 1 ? 1 : 0);
        EXPECT_EQ(back.GetInterpolation(), c.readInterpolation);
        EXPECT_EQ(back.GetViewWidth(), c.viewWidth);
        EXPECT_EQ(back.GetViewHeight(), c.viewHeight);
        EXPECT_EQ(back.GetOutputWidth(), c.width);
        EXPECT_EQ(back.GetOutputHeight(), c.height);
        CqvStitch* stitch = StitchNamed(read, "pano");
        ASSERT_NE(stitch, nullptr);
        EXPECT_EQ(stitch->m_horizonFlag, c.horizonFlag);
        // The rotation goes through angles in the file and back, so it is compared within a
        // tolerance and not exactly.
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(stitch->m_horizonRotation[i], pano->m_horizonRotation[i], 1e-9) << i;
    }
}

// What a hand-written file leaves out reads as the defaults; a word or number
// that cannot be read is taken as every other such attribute is.
TEST_F(ProjectFile, PanoramaOutputAndHorizonReadFromHandWrittenFiles) {
    struct Case {
        const char* content;
        int sharpening, mode, interpolation, viewWidth, width, height;
        bool horizonFlag;
        double horizonY; // the middle entry of the rotation
    };
    // An absent PAN element leaves sharpening at the document's 1, while a PAN without the
    // attribute, or with an unknown word, gives 0. Numbers are read as far as they go: "12px" is
    // 12, and "abc" is 0.
    const Case cases[] = {
        {"<PAN/>", 0, 0, 2, 0, 0, 0, true, -1},
        {"", 1, 0, 2, 0, 0, 0, true, -1},
        {"<PAN sf=\"most\" rm=\"blnd\" int=\"nearest\" vw=\"320\" vh=\"240\" w=\"100\" h=\"50\"/>", 3, 1, 1, 320, 100, 50,
         true, -1},
        {"<PAN sf=\"sharpest\" rm=\"\" int=\"cubic\" vw=\"abc\" w=\"12px\" h=\"-\"/>", 0, 0, 2, 0, 12, 0, true, -1},
        {"<HZ ef=\"0\"/>", 1, 0, 2, 0, 0, 0, false, -1},
        {"<HZ><R x=\"180\"/></HZ>", 1, 0, 2, 0, 0, 0, true, 1},
        {"<HZ ef=\"x\"><R x=\"zz\"/></HZ>", 1, 0, 2, 0, 0, 0, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const std::string file = (m_folder / "hand.qvi").string();
        // The version is fixed, so the cases differ only in what stands inside the MOSAIC element.
        std::ofstream(file) << "<QVML v=\"1.1.1\"><MOSAIC n=\"m\">" << c.content << "</MOSAIC></QVML>";
        CqvDatabase db(true);
        ASSERT_TRUE(db.LoadQvml(CqvString(file), -1, nullptr));
        const CqvPanoweldRenderParams& params = db.GetPanoweldRenderParams();
        EXPECT_EQ(params.GetSharpening(), c.sharpening);
        EXPECT_EQ(params.GetRenderingMode(), c.mode);
        EXPECT_EQ(params.GetInterpolation(), c.interpolation);
        EXPECT_EQ(params.GetViewWidth(), c.viewWidth);
        EXPECT_EQ(params.GetOutputWidth(), c.width);
        EXPECT_EQ(params.GetOutputHeight(), c.height);
        CqvStitch* stitch = StitchNamed(db, "m");
        ASSERT_NE(stitch, nullptr);
        EXPECT_EQ(stitch->m_horizonFlag, c.horizonFlag);
        // Zero angles give -1 in the middle entry, not 1, and a turn of 180 degrees about x
        // changes its sign. An angle that cannot be read counts as zero.
        EXPECT_NEAR(stitch->m_horizonRotation[4], c.horizonY, 1e-9);
    }
}

} // namespace
