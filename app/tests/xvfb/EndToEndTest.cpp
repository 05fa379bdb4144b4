// The product used end to end through its own window: the program under X
// runs a script on the four photographs of the sample house (samples/house/,
// rendered with known cameras): the photographs loaded through the wizard,
// a marker clicked at each house corner where a photograph shows it, the
// calibration, a mesh made from the locators, the texture extracted from
// the photographs, the project saved. The project it saved is then read
// back here: its cameras against the rendering cameras, its mesh, its
// texture against the house's own surface colours, and a second save of it.
#include "ShellTestSupport.h"

#include "app/tools/tfHouseScene.h"

#include "database/elements/CqvMapIterator.h"
#include "database/shots/CqvShot.h"
#include "foundation/cameras/CqvCameraParameters.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvVertex.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "toolkit/frames/CgdSplitter.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <Eigen/Dense>

#include <chrono>
#include <map>
#include <regex>
#include <set>
#include <tuple>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace shelltest;

namespace {

// build/tests/<this program> beside build/bin/Tessaform.
std::string ProgramPath() {
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "Tessaform").string();
}

std::string SampleFolder() {
    return (fs::path(TF_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "samples").string();
}

std::string Number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

// The similarity (scale s, rotation R, translation t) with s R a + t closest
// to b over the pairs, by the SVD of their cross-covariance.
struct Similarity {
    double s = 1.0;
    Eigen::Matrix3d R = Eigen::Matrix3d::Identity();
    Eigen::Vector3d t = Eigen::Vector3d::Zero();
    Eigen::Vector3d operator()(const Eigen::Vector3d& a) const { return s * R * a + t; }
};

Similarity Align(const std::vector<Eigen::Vector3d>& a, const std::vector<Eigen::Vector3d>& b) {
    const double n = static_cast<double>(a.size());
    Eigen::Vector3d ma = Eigen::Vector3d::Zero(), mb = Eigen::Vector3d::Zero();
    for (std::size_t i = 0; i < a.size(); ++i) {
        ma += a[i] / n;
        mb += b[i] / n;
    }
    Eigen::Matrix3d cov = Eigen::Matrix3d::Zero();
    double va = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        cov += (b[i] - mb) * (a[i] - ma).transpose() / n;
        va += (a[i] - ma).squaredNorm() / n;
    }
    Eigen::JacobiSVD<Eigen::Matrix3d> svd(cov, Eigen::ComputeFullU | Eigen::ComputeFullV);
    Eigen::Matrix3d d = Eigen::Matrix3d::Identity();
    if ((svd.matrixU() * svd.matrixV().transpose()).determinant() < 0.0)
        d(2, 2) = -1.0;
    Similarity out;
    out.R = svd.matrixU() * d * svd.matrixV().transpose();
    out.s = (svd.singularValues().asDiagonal() * d).trace() / va;
    out.t = mb - out.s * out.R * ma;
    return out;
}

Eigen::Vector3d ToEigen(const tfhouse::Vec& v) {
    return {v.x, v.y, v.z};
}

Eigen::Matrix3d RotationOf(const std::array<double, 9>& r) {
    Eigen::Matrix3d m;
    m << r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8];
    return m;
}

// Pixels of the picture whose red stands out: the roof.
int RoofPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += qRed(p) > qGreen(p) + 60 && qRed(p) > qBlue(p) + 60;
        }
    return n;
}

int DifferentPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

template <typename T> std::vector<T*> EntitiesOf(CqvDatabase& db) {
    std::vector<T*> out;
    CqvMapIterator<CqvEntity*> it = db.GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next())
        if (auto* entity = dynamic_cast<T*>(it.GetCurrent()))
            out.push_back(entity);
    return out;
}

// Distance from p to the segment ab.
double SegmentDistance(const tfhouse::Vec& p, const tfhouse::Vec& a, const tfhouse::Vec& b) {
    const tfhouse::Vec ab = b - a;
    const double t = std::clamp((p - a).Dot(ab) / ab.Dot(ab), 0.0, 1.0);
    return (p - (a + ab * t)).Length();
}

// The house face that the point lies on, at least margin away from the
// face's border and off the door's frame; null for a point in the air, on
// the floor or near an edge, where the texel's colour is not one surface's.
const tfhouse::Face* FaceUnder(const tfhouse::Model& model, const tfhouse::Vec& p, double margin,
                               tfhouse::Vec& onFace) {
    const tfhouse::Face* door = nullptr;
    for (const tfhouse::Face& face : model.faces)
        if (face.material == "Door")
            door = &face;
    const tfhouse::Face* found = nullptr;
    for (const tfhouse::Face& face : model.faces) {
        const double distance = face.normal.Dot(p - face.corners[0]);
        if (face.material == "Floor" || std::abs(distance) > 0.03)
            continue;
        const tfhouse::Vec q = p - face.normal * distance;
        if (!tfhouse::InsideConvex(face, q))
            continue;
        bool nearEdge = false;
        for (std::size_t k = 0; k < face.corners.size(); ++k)
            nearEdge = nearEdge ||
                       SegmentDistance(q, face.corners[k], face.corners[(k + 1) % face.corners.size()]) < margin;
        if (door != nullptr && &face != door)
            for (std::size_t k = 0; k < door->corners.size(); ++k)
                nearEdge = nearEdge || SegmentDistance(q, door->corners[k],
                                                       door->corners[(k + 1) % door->corners.size()]) < margin;
        if (nearEdge)
            return nullptr;
        // The door lies just before its wall.
        if (found == nullptr || &face == door) {
            found = &face;
            onFace = q;
        }
    }
    return found;
}

struct TextureError {
    double sum = 0.0;
    long texels = 0;
    double Mean() const { return texels == 0 ? 1e9 : sum / (3.0 * static_cast<double>(texels)); }
};

// Every texel of the material's faces that falls on one house face, against
// the house's own colour there: the texel's point on the mesh, moved onto
// the house by the similarity.
void AddTextureError(CsgScene& scene, CsgMesh& mesh, CsgTexturableColorMaterial& material, const QImage& image,
                     const tfhouse::Model& model, const Similarity& toHouse, TextureError& error) {
    // The material's faces: those of its face groups.
    CqvCollection<int> groups;
    scene.GetFaceGroupsOfMaterial(&material, groups);
    CqvCollection<CqvFace*> faces;
    for (int g = 0; g < groups.GetCount(); ++g)
        mesh.GetTopoMesh().GetFacesWithMaterialId(groups[g], faces);
    const int width = image.width(), height = image.height();
    for (int f = 0; f < faces.GetCount(); ++f) {
        CqvCollection<CqvHalfEdge*> loop;
        faces[f]->GetHalfEdges(loop);
        std::vector<std::array<double, 2>> uv;
        std::vector<Eigen::Vector3d> corner;
        for (int k = 0; k < loop.GetCount(); ++k) {
            CqvVect3<double> c;
            if (!loop[k]->GetUVCoords(0, c))
                break;
            uv.push_back({c.x, c.y});
            const CqvVect3<double> w = mesh.LocalToWorld(CqvVect3<double>(loop[k]->origin->x, loop[k]->origin->y,
                                                                          loop[k]->origin->z));
            corner.push_back(toHouse(Eigen::Vector3d(w.x, w.y, w.z)));
        }
        if (uv.size() < 3 || uv.size() != static_cast<std::size_t>(loop.GetCount()))
            continue;
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c) {
                // Row 0 of the image is the top of the texture.
                const double u = (c + 0.5) / width, v = (height - r - 0.5) / height;
                for (std::size_t k = 1; k + 1 < uv.size(); ++k) {
                    const double ax = uv[k][0] - uv[0][0], ay = uv[k][1] - uv[0][1];
                    const double bx = uv[k + 1][0] - uv[0][0], by = uv[k + 1][1] - uv[0][1];
                    const double dx = u - uv[0][0], dy = v - uv[0][1];
                    const double det = ax * by - ay * bx;
                    if (std::abs(det) < 1e-15)
                        continue;
                    const double s = (dx * by - dy * bx) / det, t = (ax * dy - ay * dx) / det;
                    if (s < 0.0 || t < 0.0 || s + t > 1.0)
                        continue;
                    const Eigen::Vector3d p = corner[0] + (corner[k] - corner[0]) * s + (corner[k + 1] - corner[0]) * t;
                    tfhouse::Vec onFace;
                    const tfhouse::Face* face = FaceUnder(model, {p.x(), p.y(), p.z()}, 0.1, onFace);
                    if (face == nullptr)
                        break;
                    const tfhouse::Rgb truth = tfhouse::SurfaceColour(model, *face, onFace);
                    const QRgb got = image.pixel(c, r);
                    error.sum += std::abs(qRed(got) - 255.0 * truth.r) + std::abs(qGreen(got) - 255.0 * truth.g) +
                                 std::abs(qBlue(got) - 255.0 * truth.b);
                    ++error.texels;
                    break;
                }
            }
    }
}

// The project's text with its materials' entity ids replaced by their
// order: the ids are the session's, and a project read back numbers them
// afresh.
std::vector<std::string> WithMaterialOrder(const std::string& text) {
    std::vector<std::string> lines;
    std::map<std::string, std::string> order;
    std::istringstream in(text);
    std::string line;
    const auto renumber = [&order](std::string& l, const std::string& prefix, bool define) {
        if (l.rfind(prefix, 0) != 0)
            return;
        const std::size_t end = l.find('"', prefix.size());
        const std::string id = l.substr(prefix.size(), end - prefix.size());
        if (define && order.count(id) == 0)
            order[id] = "#" + std::to_string(order.size() + 1);
        const auto found = order.find(id);
        l = prefix + (found != order.end() ? found->second : "?" + id) + l.substr(end);
    };
    while (std::getline(in, line)) {
        // A view camera's centring is written only away from the middle:
        // one a last digit off the middle reads back as the middle. Both
        // go to the end in one order, whichever of them was written.
        if (line.rfind("<CFRM ", 0) == 0)
            for (const char* name : {" ppx=\"", " ppy=\""}) {
                std::string value = "0.5";
                if (const std::size_t at = line.find(name); at != std::string::npos) {
                    const std::size_t start = at + std::strlen(name), stop = line.find('"', start);
                    value = line.substr(start, stop - start);
                    line.erase(at, stop + 1 - at);
                }
                line.insert(line.size() - 1, std::string(name) + value + "\"");
            }
        renumber(line, "<MTL i=\"", true);
        renumber(line, "<MG m=\"", false);
        lines.push_back(line);
    }
    return lines;
}

// Lines equal, numbers within a relative 1e-12: an angle written again from
// its rotation may differ in the last digit.
bool SameProject(const std::string& a, const std::string& b, std::string& first) {
    const std::vector<std::string> x = WithMaterialOrder(a), y = WithMaterialOrder(b);
    if (x.size() != y.size()) {
        first = "line counts " + std::to_string(x.size()) + " and " + std::to_string(y.size());
        return false;
    }
    const std::regex number("-?[0-9][0-9.e+-]*");
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i] == y[i])
            continue;
        const std::string restX = std::regex_replace(x[i], number, "N"), restY = std::regex_replace(y[i], number, "N");
        bool same = restX == restY;
        std::sregex_iterator p(x[i].begin(), x[i].end(), number), q(y[i].begin(), y[i].end(), number), end;
        for (; same && p != end && q != end; ++p, ++q) {
            const double u = std::atof(p->str().c_str()), v = std::atof(q->str().c_str());
            same = std::abs(u - v) <= 1e-12 * std::max(1.0, std::max(std::abs(u), std::abs(v)));
        }
        if (!same) {
            first = x[i] + "\n" + y[i];
            return false;
        }
    }
    return true;
}

class EndToEnd : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(fs::exists(ProgramPath())) << ProgramPath();
        std::string error;
        const std::string samples = SampleFolder();
        ASSERT_TRUE(tfhouse::ReadCameras(samples + "/house/cameras.txt", cameras, error)) << error;
        ASSERT_TRUE(tfhouse::LoadModel(samples + "/house.obj", samples + "/house.mtl", model, error)) << error;
        ASSERT_EQ(cameras.cameras.size(), 4u);
        // The project and its photographs in a folder of their own.
        project = home + "/project";
        fs::create_directories(project + "/house");
        for (const tfhouse::Camera& camera : cameras.cameras)
            fs::copy_file(samples + "/house/" + camera.image, project + "/house/" + camera.image);
        out = home + "/out";
        fs::create_directories(out);
    }

    // The script of the whole run; the pictures of View 1 after each step
    // are named by the step.
    std::string Script() {
        std::string s = "# Four views, then the photographs through the wizard.\ncommand 810\nimages";
        for (const tfhouse::Camera& camera : cameras.cameras)
            s += " " + project + "/house/" + camera.image;
        // The photographs carry no EXIF header (OK), and no more are loaded (No).
        s += "\nanswer 1\nanswer 4\nkey Ctrl+L\nshot 1 " + out + "/loaded.png\n";
        s += "# A marker at each corner in each view that shows it: Ctrl for a new locator. The markers of\n"
             "# pixels clicked leave the cameras of photographs of their own focal length to about 2 %:\n"
             "# not precise enough for the calibration after each marker to install them.\ntab 2\n";
        for (const auto& [name, corner] : cameras.corners) {
            bool first = true;
            for (std::size_t v = 0; v < cameras.cameras.size(); ++v) {
                const tfhouse::Camera& camera = cameras.cameras[v];
                double x = 0.0, y = 0.0;
                if (!tfhouse::Sees(model, camera, corner) || !camera.Project(corner, x, y))
                    continue;
                s += "click " + std::to_string(v + 1) + " " + Number(x) + " " + Number(y) +
                     (first ? " ctrl" : "") + " image\n";
                first = false;
            }
        }
        s += "shot 1 " + out + "/marked.png\n";
        s += "# Calibrate; the question whether to install them is answered Yes, the note of what was\n"
             "# installed OK.\nanswer 3\nanswer 1\nkey F9\nshot 1 " +
             out + "/calibrated.png\n";
        s += "# Every locator selected, a mesh made of them.\nkey Ctrl+A\ntab 4\ncommand 10262\nshot 1 " + out +
             "/mesh.png\n";
        s += "# The texture of the mesh from the photographs, every shot accepted.\ntab 5\nkey F11\nok\nshot 1 " +
             out + "/textured.png\n";
        s += "# Export As: the OBJ format and the file's name typed in, then OK.\ncommand 32854\nfield 15 AliasWavefront OBJ\n"
             "field 12 " + out + "/house\nok\n";
        s += "save " + project + "/house.qvi\nquit\n";
        return s;
    }

    struct Run {
        int exitCode = -1;
        std::string errors;
        double seconds = 0.0;
    };
    Run RunProgram(const std::string& scriptPath) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
        env.remove("QT_QPA_PLATFORM");
        QProcess process;
        process.setProcessEnvironment(env);
        const auto start = std::chrono::steady_clock::now();
        process.start(QString::fromStdString(ProgramPath()),
                      {"--no-splash", "--script", QString::fromStdString(scriptPath)});
        Run run;
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            run.errors = "did not end: " + process.readAllStandardError().toStdString();
            return run;
        }
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        run.errors = process.readAllStandardError().toStdString();
        return run;
    }

    tfhouse::Cameras cameras;
    tfhouse::Model model;
    std::string project;
    std::string out;
};

TEST_F(EndToEnd, TheHousePhotographsBecomeACalibratedTexturedProject) {
    const std::string scriptPath = home + "/house-script.txt";
    WriteFile(scriptPath, Script());
    const Run run = RunProgram(scriptPath);
    if (const char* keep = std::getenv("TF_E2E_KEEP"))
        fs::copy(home, keep, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::printf("the program ran the script in %.1f s\n", run.seconds);

    // View 1 after each step: the photograph with its red roof, then each
    // step's drawing over it.
    const QImage loaded(QString::fromStdString(out + "/loaded.png"));
    const QImage marked(QString::fromStdString(out + "/marked.png"));
    const QImage calibrated(QString::fromStdString(out + "/calibrated.png"));
    const QImage mesh(QString::fromStdString(out + "/mesh.png"));
    const QImage textured(QString::fromStdString(out + "/textured.png"));
    ASSERT_FALSE(loaded.isNull());
    EXPECT_GT(RoofPixels(loaded), loaded.width() * loaded.height() / 50);
    EXPECT_GT(DifferentPixels(loaded, marked), 0);
    EXPECT_GT(RoofPixels(calibrated), loaded.width() * loaded.height() / 50);
    EXPECT_GT(DifferentPixels(calibrated, mesh), 0);
    EXPECT_GT(DifferentPixels(mesh, textured), 0);

    // The export, read by assimp's own command-line tool: the mesh's
    // vertices, each face with its own texture coordinates.
    const std::string obj = out + "/house.obj";
    ASSERT_TRUE(fs::exists(obj));
    std::string assimpInfo;
    if (std::system("command -v assimp >/dev/null 2>&1") == 0) {
        QProcess assimp;
        assimp.start("assimp", {"info", QString::fromStdString(obj)});
        ASSERT_TRUE(assimp.waitForFinished(60000));
        assimpInfo = assimp.readAllStandardOutput().toStdString();
        EXPECT_EQ(assimp.exitCode(), 0) << assimpInfo;
    }

    // The saved project, read back by the program's own application.
    ASSERT_TRUE(Start());
    // Four views, as the run left them: each takes its photograph back.
    Frame().GetSplitter()->ShowFourPanes();
    QApplication::processEvents();
    const std::string saved = project + "/house.qvi";
    ASSERT_TRUE(app->OpenDocumentFile(CqvString(saved.c_str())));
    std::vector<CqvShot*> shots;
    CqvMapIterator<CqvShot*> it = Db().GetShotIterator();
    for (it.First(); !it.IsDone(); it.Next())
        shots.push_back(it.GetCurrent());
    ASSERT_EQ(shots.size(), 4u);
    const std::vector<CsgLocator*> locators = LocatorsInIdOrder(Db());
    ASSERT_EQ(locators.size(), cameras.corners.size());

    // The calibration's frame is its own: the locators put onto the house
    // corners by a similarity carry the cameras to where they were.
    std::vector<Eigen::Vector3d> found, truth;
    for (std::size_t j = 0; j < locators.size(); ++j) {
        const CqvLocator* l = locators[j]->GetLocator();
        ASSERT_NE(l, nullptr);
        found.emplace_back(l->m_x, l->m_y, l->m_z);
        truth.push_back(ToEigen(cameras.corners[j].second));
    }
    const Similarity toHouse = Align(found, truth);
    double worstCorner = 0.0;
    for (std::size_t j = 0; j < found.size(); ++j)
        worstCorner = std::max(worstCorner, (toHouse(found[j]) - truth[j]).norm());
    double worstCentre = 0.0, worstAngle = 0.0, worstFocal = 0.0;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        CqvCameraParameters p;
        ASSERT_TRUE(shots[i]->GetCamera().GetParameters(p, 0));
        EXPECT_TRUE(p.m_calibrated);
        const tfhouse::Camera& known = cameras.cameras[i];
        EXPECT_EQ(std::string(shots[i]->GetName().ToCharString()), known.image);
        const Eigen::Vector3d centre = toHouse(Eigen::Vector3d(p.m_position.x, p.m_position.y, p.m_position.z));
        worstCentre = std::max(worstCentre, (centre - ToEigen(known.centre)).norm());
        // World to camera after the move: R' = R S^T.
        const Eigen::Matrix3d rotation = RotationOf(p.m_rotation) * toHouse.R.transpose();
        const Eigen::Matrix3d error = rotation * RotationOf(known.rotation).transpose();
        const double angle = std::acos(std::clamp((error.trace() - 1.0) / 2.0, -1.0, 1.0)) * 180.0 / M_PI;
        worstAngle = std::max(worstAngle, angle);
        worstFocal = std::max(worstFocal, std::abs(p.m_focal / known.focal - 1.0));
    }
    std::printf("corners within %.3f m, camera centres within %.3f m, directions within %.2f degrees, "
                "focal lengths within %.1f %%\n",
                worstCorner, worstCentre, worstAngle, 100.0 * worstFocal);
    // The mesh of the locators, textured from the photographs.
    const std::vector<CsgMesh*> meshes = EntitiesOf<CsgMesh>(Db());
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_GE(meshes[0]->GetTopoMesh().GetVertexCount(), static_cast<int>(locators.size()));
    // The OBJ holds the mesh's vertices. assimp reads it as one mesh per
    // material with the mesh's faces; its "info" runs its own processing,
    // which joins the corners that are alike (tangents included), so its
    // vertex count lies between the distinct vertex and texture coordinate
    // pairs of each material and three per triangle.
    std::set<std::tuple<int, const CqvVertex*, double, double>> pairs;
    std::set<int> groupsUsed;
    CqvEntityList<CqvFace>& meshFaces = meshes[0]->GetTopoMesh().Faces();
    for (int f = 0; f < meshFaces.GetCount(); ++f) {
        const CqvCollection<int> groups = meshFaces[f]->GetMaterialIds();
        const int group = groups.GetCount() > 0 ? groups[0] : -1;
        groupsUsed.insert(group);
        CqvCollection<CqvHalfEdge*> loop;
        meshFaces[f]->GetHalfEdges(loop);
        for (int k = 0; k < loop.GetCount(); ++k) {
            CqvVect3<double> uv;
            loop[k]->GetUVCoords(0, uv);
            pairs.emplace(group, loop[k]->origin, uv.x, uv.y);
        }
    }
    int objVertices = 0;
    {
        std::istringstream lines(ReadFile(obj));
        std::string line;
        while (std::getline(lines, line))
            objVertices += line.rfind("v ", 0) == 0;
    }
    const int faceCount = meshes[0]->GetTopoMesh().GetFaceCount();
    EXPECT_EQ(objVertices, meshes[0]->GetTopoMesh().GetVertexCount());
    if (!assimpInfo.empty()) {
        const auto count = [&assimpInfo](const char* label) {
            const std::size_t at = assimpInfo.find(label);
            return at == std::string::npos ? -1 : std::atoi(assimpInfo.c_str() + at + std::strlen(label));
        };
        EXPECT_EQ(count("Meshes:"), static_cast<int>(groupsUsed.size())) << assimpInfo;
        EXPECT_EQ(count("Faces:"), faceCount) << assimpInfo;
        EXPECT_GE(count("Vertices:"), static_cast<int>(pairs.size())) << assimpInfo;
        EXPECT_LE(count("Vertices:"), 3 * faceCount) << assimpInfo;
        std::printf("the OBJ: %d vertices, %d faces; assimp: %d meshes, %d vertices, %d faces\n", objVertices,
                    faceCount, count("Meshes:"), count("Vertices:"), count("Faces:"));
    }
    TextureError texture;
    int textures = 0;
    for (CsgTexturableColorMaterial* material : EntitiesOf<CsgTexturableColorMaterial>(Db())) {
        auto* file = dynamic_cast<CsgFileTexture*>(material->GetTexturableColor().GetTexture());
        if (file == nullptr)
            continue;
        std::string path = file->GetPath().ToCharString();
        if (!fs::path(path).is_absolute())
            path = project + "/" + path;
        const QImage image(QString::fromStdString(path));
        ASSERT_FALSE(image.isNull()) << path;
        ++textures;
        AddTextureError(*Doc().GetScene(), *meshes[0], *material, image.convertToFormat(QImage::Format_RGB32), model, toHouse, texture);
    }
    std::printf("%d textures; %ld texels on the house's faces, mean absolute error %.1f of 255\n", textures,
                texture.texels, texture.Mean());
    EXPECT_GT(textures, 0);
    EXPECT_GT(texture.texels, 100000);
    EXPECT_LT(texture.Mean(), 20.0);

    // The project saved again as it was read is the same file.
    const std::string before = ReadFile(saved);
    QTest::qWait(500);
    ASSERT_TRUE(Doc().DoSave(CqvString(saved.c_str())));
    std::string difference;
    EXPECT_TRUE(SameProject(before, ReadFile(saved), difference)) << difference;

    // The markers sit where a click lands: on a view that shows the
    // photograph at about a third of its size, within 1.5 image pixels.
    // The centres are 9 to 13 m from the house, along their line of sight
    // the least certain, as the focal lengths.
    EXPECT_LT(worstCorner, 0.06);
    EXPECT_LT(worstCentre, 1.0);
    EXPECT_LT(worstAngle, 1.5);
    EXPECT_LT(worstFocal, 0.1);
}

} // namespace
