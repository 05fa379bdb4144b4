// Random edits of many kinds to a project with photographs, textures, moved
// pivots, scaled objects and a user coordinate system. After each edit the
// project is saved, opened again and saved again: the two files and their
// texture images are the same bytes, every value read back is the value
// saved, and clearing the texture folder keeps the photograph kept there.
// TF_RANDOM_EDITS sets the number of edits (default 200), TF_RANDOM_SEED the seed.
#include "ProjectFolderFixture.h"
#include "SceneMeshFixtures.h"

#include "database/shots/CqvCameraDevice.h"
#include "database/document/CqvCreateShotHandler.h"
#include "database/document/CqvDatabase.h"
#include "database/shots/CqvLocator.h"
#include "database/shots/CqvShot.h"
#include "database/document/CqvShotLoadedHandler.h"
#include "image/files/CqvPNGSaver.h"
#include "kernel/notices/CqvShotCheckFileHandler.h"
#include "mesh/CqvUV.h"
#include "kernel/data/CqvTextureFolderRecord.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/objects/CsgMesh.h"
#include "scene/files/CsgProjectFiles.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/graph/CsgWorldSpace.h"
#include "scene/files/qvProjectQvml.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using V = CqvVect3<double>;

// An unset and an empty variable both give the fallback. Otherwise atoi reads the leading digits,
// so "50x" gives 50 and a word gives 0, which as the number of edits runs none.
int FromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

struct ShotMaker : CqvCreateShotHandler {
    CqvShot* CreateShot() override { return new CqvShot; }
};

// The photographs are looked for as the program does.
struct FindImages : CqvShotLoadedHandler {
    // Not owned. It must point at the database being loaded before the load starts, because
    // OnShotLoaded uses it without a check; Open sets it.
    CqvDatabase* database = nullptr;
    bool OnShotLoaded(CqvShot* shot, const CqvString& current, const CqvString& recorded,
                      const CqvString& reference) override {
        CqvShotCheckFileHandler handler(shot);
        return database->ResolveReferencedFile(handler, current, recorded, reference);
    }
};

// What a project holds that the file must give back, by name: exact values,
// and angles (stored in degrees) and focal lengths (stored as fields of
// view) with the digits their stored form keeps.
struct Snapshot {
    // Compared with ==, so a value belongs here only if the file gives it back to the last bit.
    std::map<std::string, double> exact;
    std::map<std::string, double> angles;
    // Texture coordinates, which the file keeps to four decimals.
    std::map<std::string, double> coordinates;
    std::map<std::string, std::string> texts;
};

// One entry for each axis, so that a mismatch names the axis, as in "mesh box0 scaling.y".
void Put(Snapshot& s, const std::string& key, const V& v) {
    s.exact[key + ".x"] = v.x;
    s.exact[key + ".y"] = v.y;
    s.exact[key + ".z"] = v.z;
}

// Entries are keyed by name, so two objects of one kind with the same name would overwrite each
// other and one would go unchecked. The test keeps names unique for this. Entities of other kinds
// are passed over; a texture shows only through the material that uses it.
Snapshot Take(CqvDatabase& db) {
    Snapshot s;
    for (auto l = db.GetLocatorIterator(); !l.IsDone(); l.Next()) {
        const CqvLocator* locator = l.GetCurrent();
        const std::string key = "locator " + std::string(locator->GetName().ToCharString());
        if (locator->m_hasPosition)
            Put(s, key, V(locator->m_x, locator->m_y, locator->m_z));
        // Written for both states, so a locator that loses or gains its position shows up as a
        // differing text and not only as missing coordinates.
        s.texts[key] = locator->m_hasPosition ? "placed" : "free";
    }
    for (auto e = db.GetEntityIterator(); !e.IsDone(); e.Next()) {
        CqvEntity* entity = e.GetCurrent();
        const std::string name = entity->GetName().ToCharString();
        if (auto* mesh = dynamic_cast<CsgMesh*>(entity)) {
            const CsgTransformParams& t = mesh->GetTransformParams();
            const std::string key = "mesh " + name;
            Put(s, key + " translation", t.GetTranslation());
            Put(s, key + " scaling", t.GetScaling());
            Put(s, key + " scaling pivot", t.GetScalingPivotOffset());
            Put(s, key + " scaling compensation", t.GetScalingCompensation());
            Put(s, key + " rotation pivot", t.GetRotationPivot());
            Put(s, key + " rotation compensation", t.GetRotationCompensation());
            const V r = t.GetRotation();
            s.angles[key + " rotation.x"] = r.x;
            s.angles[key + " rotation.y"] = r.y;
            s.angles[key + " rotation.z"] = r.z;
            // Only the number of vertices is compared here; their positions are covered by
            // comparing the bytes of the two files.
            s.exact[key + " vertices"] = mesh->GetTopoMesh().Vertices().GetCount();
            // Texture coordinates of the faces mapped at every corner (the
            // file has no room for the others).
            CqvEntityList<CqvFace>& faces = mesh->GetTopoMesh().Faces();
            // Goes round the face against the direction of its half edges, as addMappedMesh does
            // when it sets the coordinates. The walk breaks off at the first corner without
            // coordinates.
            for (int f = 0; f < faces.GetCount(); ++f) {
                std::vector<V> corners;
                const CqvHalfEdge* h = faces[f]->halfEdge;
                do {
                    V uv;
                    if (!h->GetCurrentUVCoords(uv))
                        break;
                    corners.push_back(uv);
                    h = h->previous;
                } while (h != faces[f]->halfEdge);
                // Being back at the first half edge means that the round was completed, but a
                // break at the very first corner leaves h there too. The check for collected
                // corners tells the two apart, so a face mapped at some corners only adds nothing.
                if (h == faces[f]->halfEdge && !corners.empty())
                    for (std::size_t c = 0; c < corners.size(); ++c)
                        for (const auto& [axis, value] :
                             {std::pair("u", corners[c].x), std::pair("v", corners[c].y), std::pair("w", corners[c].z)})
                            s.coordinates[key + " face " + std::to_string(f) + " corner " + std::to_string(c) + " " +
                                          axis] = value;
            }
        } else if (auto* space = dynamic_cast<CsgWorldSpace*>(entity)) {
            s.exact["reference distance"] = space->GetReferenceDistance();
            s.exact["scale distance"] = space->GetScaleDistance();
        } else if (auto* material = dynamic_cast<CsgTexturableColorMaterial*>(entity)) {
            unsigned char bgr[3];
            material->GetTexturableColor().GetColor(bgr);
            // The test counts the entries that read "textured" to know how many images to expect.
            // A plain colour is written as three numbers, such as "12 200 7", and so cannot be
            // taken for one.
            s.texts["material " + name] = material->GetTexturableColor().IsTextured()
                                              ? "textured"
                                              : std::to_string(bgr[0]) + " " + std::to_string(bgr[1]) + " " +
                                                    std::to_string(bgr[2]);
        }
    }
    for (auto c = db.GetShotIterator(); !c.IsDone(); c.Next()) {
        CqvShot* shot = c.GetCurrent();
        // Frames without a focal length add no entry. The others are compared as fields of view,
        // the form the file stores, which is why they can be held to exact equality while the
        // focal lengths themselves could not.
        for (int frame = shot->GetFirstFrame(); frame <= shot->GetLastFrame(); ++frame) {
            double focal = 0;
            if (shot->GetCamera().GetFocal(focal, frame))
                s.exact["shot " + std::string(shot->GetName().ToCharString()) + " fov " + std::to_string(frame)] =
                    QvmlFieldOfView(shot->GetImageWidth(), focal);
        }
    }
    return s;
}

// Equal sizes and every saved key found mean that the read side has no extra keys either. The
// ASSERT lines leave only this function, so the caller has to look for failures itself before
// going on.
void ExpectSameValues(const Snapshot& saved, const Snapshot& read) {
    EXPECT_EQ(saved.texts, read.texts);
    ASSERT_EQ(saved.exact.size(), read.exact.size());
    for (const auto& [key, value] : saved.exact) {
        const auto found = read.exact.find(key);
        ASSERT_NE(found, read.exact.end()) << key;
        EXPECT_EQ(found->second, value) << key;
    }
    for (const auto& [key, value] : saved.angles) {
        const auto found = read.angles.find(key);
        ASSERT_NE(found, read.angles.end()) << key;
        // The tolerance grows with the angle and does not shrink to nothing near zero: 1e-14 for
        // an angle of 0, 4e-14 for an angle of 3.
        EXPECT_NEAR(found->second, value, 1e-14 * (1 + std::fabs(value))) << key;
    }
    ASSERT_EQ(saved.coordinates.size(), read.coordinates.size());
    for (const auto& [key, value] : saved.coordinates) {
        const auto found = read.coordinates.find(key);
        ASSERT_NE(found, read.coordinates.end()) << key;
        // Half a unit of the fourth decimal, the most that rounding can change: 0.12346 is written
        // as 0.1235, which is 0.00004 away.
        EXPECT_NEAR(found->second, value, 0.5e-4) << key;
    }
}

class ProjectRandomEdits : public scenetest::ProjectFolder {
protected:
    // Both handlers are set before the load, which calls them. They are members of the fixture and
    // so outlive the databases held by the test body. A failed load is recorded and the database
    // is returned all the same; the caller's later checks then run on whatever was read.
    std::unique_ptr<CqvDatabase> Open(const std::string& name) {
        auto db = std::make_unique<CqvDatabase>(true);
        db->SetCreateShotHandler(&m_shots);
        m_images.database = db.get();
        db->SetShotLoadedHandler(&m_images);
        EXPECT_TRUE(db->LoadQvml(PathOf(name), -1, nullptr)) << db->GetLoadError().ToCharString();
        return db;
    }

    ShotMaker m_shots;
    FindImages m_images;
};

void WritePhotograph(const fs::path& path, int w, int h) {
    CsgFileTexture::Image image(w, h, true);
    // The products wrap at 256, so x = 37 gives 259 and is kept as 3. The result is a pattern that
    // differs from pixel to pixel instead of one flat colour.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image[y][x] = CqvColor(static_cast<unsigned char>(x * 7), static_cast<unsigned char>(y * 5), 90);
    CqvPNGSaver saver;
    ASSERT_TRUE(saver.Save(image, CqvString(path.string())));
}

// Each round makes one random edit, saves one.qvi, clears its texture folder, opens the file and
// saves what was read as two.qvi. Files, images and values are then compared, and the document
// that was read becomes the one edited next, so a small loss in reading or writing would add up
// over the rounds.
TEST_F(ProjectRandomEdits, SaveReopenSaveGivesTheSameBytesAndValues) {
    const int edits = FromEnvironment("TF_RANDOM_EDITS", 200);
    const unsigned seed = static_cast<unsigned>(FromEnvironment("TF_RANDOM_SEED", 20261219));
    // Adds the seed to each failure message, so that the failing run can be repeated through
    // TF_RANDOM_SEED.
    SCOPED_TRACE("seed " + std::to_string(seed));
    // All choices draw from this one generator, so adding, removing or reordering a draw changes
    // every edit after it for the same seed.
    std::mt19937 random(seed);
    const auto real = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    // Gives 0 to count - 1, both included; count must be at least 1.
    const auto pick = [&random](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    const auto vect = [&real](double low, double high) { return V(real(low, high), real(low, high), real(low, high)); };

    // The project: a photograph beside it and one kept in its texture folder.
    fs::create_directory(m_folder / "one_TX");
    WritePhotograph(m_folder / "front.png", 64, 48);
    WritePhotograph(m_folder / "one_TX" / "back.png", 64, 48);
    auto db = std::make_unique<CqvDatabase>(true);
    auto* device = new CqvCameraDevice;
    device->SetName("Body");
    device->SetImageSize(64, 48);
    const std::int32_t deviceId = db->AddCameraDevice(device, true);
    // The ids are used on every document read later, so they have to survive saving and reading.
    std::vector<std::int32_t> locators;
    for (const char* name : {"a", "b", "c", "d"}) {
        auto* locator = new CqvLocator;
        locator->SetName(name);
        locator->m_hasPosition = true;
        locator->m_x = real(-5, 5);
        locator->m_y = real(-5, 5);
        locator->m_z = real(-5, 5);
        locators.push_back(db->AddLocator(locator, true));
    }
    for (const char* photo : {"front.png", "one_TX/back.png"}) {
        auto* shot = new CqvShot;
        shot->SetName(photo);
        shot->LoadImageSequence(CqvString((m_folder / photo).string()), 0, 0, 0, 1);
        shot->SetImageSize(64, 48);
        shot->GetCamera().SetCameraDeviceId(deviceId);
        shot->CreateCameraFrames();
        shot->GetCamera().SetFocal(real(30, 300), 0);
        db->AddShot(shot, true);
    }
    // The only world space of the project. No edit removes it, and case 8 relies on that when it
    // takes the first one found.
    db->AddEntity(scenetest::NewWorldSpace(locators[0], locators[1], locators[2], locators[0], locators[3], 8), true);

    // Shared by the three functions below and never set back, so a name is not used twice even
    // after a mesh was removed: the first mesh is box0, the first material material1.
    int made = 0;
    const auto addMesh = [&](CqvDatabase& into) {
        auto* mesh = new CsgMesh;
        mesh->SetName(("box" + std::to_string(made++)).c_str());
        scenetest::BuildBox(mesh->GetTopoMesh());
        mesh->GetTransformParams().SetTranslation(vect(-10, 10));
        into.AddEntity(mesh, true);
    };
    // Two faces, the first mapped at every corner, the second at some only.
    const auto addMappedMesh = [&](CqvDatabase& into) {
        auto* mesh = new CsgMesh;
        mesh->SetName(("mapped" + std::to_string(made++)).c_str());
        const std::vector<CqvFace*> faces = scenetest::BuildFaces(
            mesh->GetTopoMesh(), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}},
            {{0, 1, 2, 3}, {1, 4, 5, 2}});
        for (std::size_t f = 0; f < faces.size(); ++f) {
            CqvHalfEdge* corner = faces[f]->halfEdge;
            // The limit is drawn again at each check. For the first face it is multiplied by 0 and
            // stays 4. For the second it lies between 1 and 3, so the corner at i = 0 is always
            // mapped and the one at i = 3 never is.
            for (int i = 0; i < 4 - static_cast<int>(f) * (1 + pick(3)); ++i) {
                auto* uv = new CqvUV(V(real(0, 1), real(0, 1), 1));
                // The mesh takes the coordinates over before the corner refers to them.
                mesh->GetTopoMesh().AdoptUV(uv);
                corner->SetUV(0, uv);
                corner = corner->previous;
            }
            faces[f]->UpdateUVCache();
        }
        into.AddEntity(mesh, true);
    };
    const auto addMaterial = [&](CqvDatabase& into, bool textured) {
        auto* material = new CsgTexturableColorMaterial;
        material->SetName(("material" + std::to_string(made++)).c_str());
        // Keeps the low 24 bits, eight for each of the three colour channels.
        material->SetColor(static_cast<std::uint32_t>(random() & 0xffffff));
        if (textured) {
            auto* texture = new CsgFileTexture;
            auto* image = new CsgFileTexture::Image(1 + pick(8), 1 + pick(8), true);
            (*image)[0][0] = CqvColor(static_cast<unsigned char>(pick(256)), 1, 2);
            texture->SetImage(image);
            material->SetTexture(texture);
            // The texture is an entity of its own and is added beside the material that uses it.
            into.AddEntity(texture, true);
        }
        into.AddEntity(material, true);
    };
    addMesh(*db);
    addMaterial(*db, true);

    const auto entities = [](CqvDatabase& in, auto test) {
        std::vector<CqvEntity*> found;
        for (auto e = in.GetEntityIterator(); !e.IsDone(); e.Next())
            if (test(e.GetCurrent()))
                found.push_back(e.GetCurrent());
        return found;
    };
    const auto meshes = [&](CqvDatabase& in) {
        return entities(in, [](CqvEntity* e) { return dynamic_cast<CsgMesh*>(e) != nullptr; });
    };

    for (int edit = 0; edit < edits; ++edit) {
        // Kinds 0 to 10 have a case of their own; 11 falls to the default, which removes a mesh.
        const int kind = pick(12);
        SCOPED_TRACE("edit " + std::to_string(edit) + " of kind " + std::to_string(kind));
        // Collected anew for each edit, because the document is replaced at the end of the round
        // and pointers into the old one end with it. Mapped meshes are among them.
        std::vector<CqvEntity*> boxes = meshes(*db);
        CsgTransformParams* t =
            boxes.empty() ? nullptr
                          : &static_cast<CsgMesh*>(boxes[static_cast<std::size_t>(pick(static_cast<int>(
                                                        boxes.size())))])
                                 ->GetTransformParams();
        switch (kind) {
        case 0: {
            CqvLocator* l = db->GetLocator(locators[static_cast<std::size_t>(pick(4))]);
            // The two ranges differ widely so that both large coordinates and ones close to zero,
            // such as 0.0004, pass through the file.
            l->m_x = real(-50, 50);
            l->m_z = real(-1e-3, 1e-3);
            break;
        }
        case 1: if (t) t->Translate(vect(-3, 3)); break;
        case 2: if (t) t->Rotate(vect(-1, 1)); break;
        // The factors stay above zero, so an edit neither flattens nor mirrors an object.
        case 3: if (t) t->Scale(vect(0.2, 3)); break;
        case 4: if (t) t->SetRotationPivot(vect(-4, 4)); break;
        case 5: if (t) t->SetScalingPivot(vect(-4, 4)); break;
        case 6: addMesh(*db); break;
        case 7: {
            for (auto c = db->GetShotIterator(); !c.IsDone(); c.Next())
                c.GetCurrent()->GetCamera().SetFocal(real(20, 5000), 0);
            break;
        }
        case 8: {
            auto* ws = static_cast<CsgWorldSpace*>(
                entities(*db, [](CqvEntity* e) { return dynamic_cast<CsgWorldSpace*>(e) != nullptr; })[0]);
            // The two distances are drawn separately and have nothing to do with where the
            // locators lie, so a reader that worked one out from the other or from the locators
            // would be found out.
            ws->SetReferenceDistance(real(0.1, 100));
            ws->SetScaleDistance(real(0.1, 100));
            break;
        }
        case 9: addMaterial(*db, pick(2) == 0); break;
        case 10: addMappedMesh(*db); break;
        default:
            // At least one mesh always stays, so the transform edits have something to work on.
            // RemoveEntity hands the mesh back and it is deleted here; t may point into it and is
            // not used afterwards.
            if (boxes.size() > 1)
                delete db->RemoveEntity(boxes.back()->GetId(), true);
            break;
        }

        // Saved as the document saves itself, its textures then using the
        // files written; the copy below keeps them.
        ASSERT_TRUE(db->SaveQvml(PathOf("one.qvi"), 2, -1, false));
        // Clearing the texture folder, as a save of the document does.
        std::set<CqvString> used;
        // Collected after the save, when the textures already use the files just written. The
        // callback below answers true for a name to be kept.
        CsgProjectFiles::GetInstance().CollectTextureFileNames(*db, used);
        CqvTextureFolderRecord::Purge((m_folder / "one_TX").string(), [&used](const std::string& name, const struct stat&) {
            return used.count(CqvString(name.c_str())) != 0;
        });
        // The second shot shows this photograph, and each later opening looks for it again.
        ASSERT_TRUE(fs::exists(m_folder / "one_TX" / "back.png"));

        std::unique_ptr<CqvDatabase> reopened = Open("one.qvi");
        ASSERT_TRUE(reopened->SaveQvml(PathOf("two.qvi"), 2, -1, true));
        // The second file names itself and its texture folder, so "two" is turned into "one" in
        // those names before comparing. Both words have three letters, so nothing shifts, and a
        // replaced name no longer matches, which lets the search go on from the same place.
        std::string second = scenetest::ReadBytes(m_folder / "two.qvi");
        for (const char* name : {"two.qvi", "two_TX"})
            for (auto at = second.find(name); at != std::string::npos; at = second.find(name, at))
                second.replace(at, 3, "one");
        ASSERT_EQ(scenetest::ReadBytes(m_folder / "one.qvi"), second);
        // Every texture image written again is the same.
        const Snapshot values = Take(*reopened);
        std::size_t images = 0;
        for (const auto& entry : fs::directory_iterator(m_folder / "two_TX")) {
            // The folder's own record is not a texture image and is left out of the count.
            if (entry.path().filename() == CqvTextureFolderRecord::kFileName)
                continue;
            ++images;
            EXPECT_EQ(scenetest::ReadBytes(entry.path()),
                      scenetest::ReadBytes(m_folder / "one_TX" / entry.path().filename()))
                << entry.path().filename();
        }
        std::size_t textured = 0;
        for (const auto& [key, text] : values.texts)
            textured += text == "textured";
        // Each textured material has one image of its own, so the counts must agree. A photograph
        // copied into two_TX, or an image left there from an earlier round, would make them
        // differ. Materials are never removed, so the one added before the loop means at least one
        // image is expected.
        EXPECT_EQ(images, textured);
        ExpectSameValues(Take(*db), values);
        // Stops at the first edit that went wrong, also when the failure came from inside
        // ExpectSameValues. Later edits would start from a damaged document and bury the cause.
        if (HasFatalFailure() || HasFailure())
            return;
        // The next edit works on what was read.
        db = std::move(reopened);
    }
}

} // namespace
