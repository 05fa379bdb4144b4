// The textured house as a document: its ten photographs as shots of one
// camera device, locators at the corners and at points of the faces with
// markers where the cameras see them (0.3 px of noise), five survey points
// that give the calibration the truth's frame, the texture commands
// installed, and, once calibrated, the two boxes modelled through the
// kernel's face creation on the triangulated corners.
#pragma once

#include "TexturedHouseFixtures.h"

#include "../../scene/tests/CalibrationDocument.h"

#include "database/shots/CqvCameraDevice.h"
#include "database/shots/CqvPointConstraint.h"
#include "database/shots/CqvShot.h"
#include "image/files/CqvPNMSaver.h"
#include "mesh/CqvVertex.h"
#include "scene/objects/CsgMesh.h"
#include "texture/CtxTextureCommands.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace house {

// The ten photographs, drawn and written once for the whole program.
struct Photographs {
    Photographs() {
        for (int s = 0; s < kShots; ++s) {
            images.push_back(Render(Camera(s)));
            files.push_back(folder.File("house" + std::to_string(s) + ".ppm"));
            written = CqvPNMSaver().Save(images.back(), CqvString(files.back())) && written;
        }
    }
    static const Photographs& Get() {
        static const Photographs photographs;
        return photographs;
    }
    txtest::TempFolder folder;
    std::vector<CqvImageT<CqvColor>> images;
    std::vector<std::string> files;
    bool written = true;
};

struct Point {
    V3 truth;
    std::int32_t entity = -1;
    // Box and corner number, or -1 for a point inside a face.
    int box = -1, corner = -1;
    int seenBy = 0;
    // Of the face a point inside a face lies on.
    V3 normal;
};

class HouseDocument : public calibration_test::CalibrationDocument {
public:
    HouseDocument() {
        // As the document has it: the project files find face groups' owners.
        Database().SetMaterialMgr(&scene);
        Preferences().SetTmpDir(CqvString(textureRoot.path.string()));
        kernel.SetTextureCommands(std::make_unique<CtxTextureCommands>(kernel));
        const std::int32_t device = AddDevice(kWidth, kHeight, 36.0, 36.0 * kHeight / kWidth);
        Device(device).SetFocalLength(CqvCameraDevice::kKnown, kFocal * 36.0 / kWidth);
        Device(device).SetPrincipalPoint(CqvCameraDevice::kKnown, 0.5, 0.5);
        Device(device).SetDistortion(CqvCameraDevice::kKnown, 0.0);
        const Photographs& photographs = Photographs::Get();
        for (int s = 0; s < kShots; ++s) {
            auto* shot = new CqvShot;
            shot->SetConversionCode(10);
            loaded = shot->SetImage(CqvString(photographs.files[static_cast<std::size_t>(s)]), CqvShot::kPlane) &&
                     loaded;
            shot->CreateCameraFrames();
            shot->GetCamera().SetCameraDeviceId(device);
            shot->SetName(CqvString("House " + std::to_string(s)));
            shots.push_back(Database().AddShot(shot, true));
        }
        AddPoints();
    }
    ~HouseDocument() {
        // The texture files go with the document, before its folder.
        kernel.DeleteAllTextureFiles();
    }

    // The calibration as the command runs it.
    void Calibrate() { kernel.CalibrateFromCommand(); }

    V3 Position(const Point& p) {
        const CqvLocator* l = Locator(p.entity).GetLocator();
        return V3(l->m_x, l->m_y, l->m_z);
    }
    const Point* CornerPoint(int box, int corner) const {
        for (const Point& p : points)
            if (p.box == box && p.corner == corner)
                return &p;
        return nullptr;
    }

    // Each box one mesh of six quads on the calibrated corners, face by face
    // through the kernel, in the order of BoxFaces.
    void BuildModel() {
        const char* names[] = {"Body", "Annex"};
        for (int b = 0; b < 2; ++b) {
            std::array<CqvVertex*, 8> corners{};
            for (int k = 0; k < 8; ++k) {
                const Point* p = CornerPoint(b, k);
                ASSERT_NE(p, nullptr);
                ASSERT_TRUE(Locator(p->entity).GetLocator()->m_hasPosition) << "box " << b << " corner " << k;
                const V3 at = Position(*p);
                corners[static_cast<std::size_t>(k)] = new CqvVertex(at.x, at.y, at.z);
                truthOf[corners[static_cast<std::size_t>(k)]] = p->truth;
            }
            CsgMesh* mesh = nullptr;
            for (const auto& face : BoxFaces()) {
                CqvCollection<CqvVertex*> chain;
                for (int k : face)
                    chain.Add(corners[static_cast<std::size_t>(k)]);
                if (mesh != nullptr) {
                    kernel.CreateFace(mesh, chain);
                    continue;
                }
                const CqvCollection<CsgMesh*> before = kernel.GetDocumentMeshes(false);
                kernel.CreateFace(nullptr, chain);
                const CqvCollection<CsgMesh*> after = kernel.GetDocumentMeshes(false);
                for (int i = 0; i < after.GetCount(); ++i) {
                    bool old = false;
                    for (int j = 0; j < before.GetCount(); ++j)
                        old = old || before[j] == after[i];
                    if (!old)
                        mesh = after[i];
                }
                ASSERT_NE(mesh, nullptr);
            }
            mesh->SetName(CqvString(names[b]));
            meshes.push_back(mesh);
        }
    }

    txtest::TempFolder textureRoot;
    std::vector<std::int32_t> shots;
    std::vector<Point> points;
    std::vector<CsgMesh*> meshes;
    // The true corner of every model vertex.
    std::map<const CqvVertex*, V3> truthOf;
    bool loaded = true;

private:
    void AddPoints() {
        std::vector<Point> candidates;
        for (int b = 0; b < 2; ++b) {
            const Box& box = Boxes()[static_cast<std::size_t>(b)];
            for (int k = 0; k < 8; ++k)
                candidates.push_back({Corner(box, k), -1, b, k, 0, V3()});
            for (int f = 0; f < 6; ++f) {
                const auto& face = BoxFaces()[static_cast<std::size_t>(f)];
                const V3 c0 = Corner(box, face[0]), c1 = Corner(box, face[1]), c3 = Corner(box, face[3]);
                for (double s : {0.2, 0.5, 0.8})
                    for (double t : {0.25, 0.7})
                        candidates.push_back({c0 + (c1 - c0) * s + (c3 - c0) * t, -1, b, -1, 0, FaceNormal(box, f)});
            }
        }
        std::mt19937 random(97);
        std::normal_distribution<double> noise(0.0, 0.3);
        for (Point& p : candidates) {
            std::vector<int> seeing;
            for (int s = 0; s < kShots; ++s)
                if (Sees(Camera(s), p.truth))
                    seeing.push_back(s);
            p.seenBy = static_cast<int>(seeing.size());
            if (seeing.size() < 2) {
                if (p.corner >= 0)
                    points.push_back(p); // kept to show the test that it is missing
                continue;
            }
            p.entity = AddLocator(1);
            for (int s : seeing) {
                const V2 q = Project(Camera(s), p.truth);
                SetMarker(shots[static_cast<std::size_t>(s)], p.entity, q.x + noise(random), q.y + noise(random),
                          0.0);
            }
            points.push_back(p);
        }
        Database().GetMarkerDatabase().Sort();
        // Survey points on five corners put the result in the truth's frame.
        for (const auto& [b, k] : {std::pair{0, 0}, {0, 3}, {0, 6}, {0, 5}, {1, 7}}) {
            const Point* p = CornerPoint(b, k);
            if (p == nullptr || p->entity < 0)
                continue;
            auto* survey = new CqvPointConstraint(CqvPointConstraint::kSurveyPoint);
            survey->SetSurveyPoint(p->truth.x, p->truth.y, p->truth.z);
            survey->AddLocatorId(p->entity);
            AddConstraint(survey);
            ++surveys;
        }
    }

public:
    int surveys = 0;
};

} // namespace house
