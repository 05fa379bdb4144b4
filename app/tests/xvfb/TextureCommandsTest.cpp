// The texture commands of the command handler in the running program: a box
// painted with a known colour function, drawn off screen into four shots of
// known calibrated cameras, has its faces' textures extracted and
// re-extracted under the progress dialog; texture files go to a recording
// image editor on PATH; colours, images and textures are assigned; the
// mapping editor opens and closes.
#include "ShellTestSupport.h"

#include "../../../scene/tests/CameraFixtures.h"

#include "app/shell/CqvApplication.h"
#include "app/dialogs/CqvPrefsModalWidget.h"
#include "app/dialogs/CtfAssignTextureDialog.h"
#include "app/dialogs/CtfPrefsPages.h"
#include "app/dialogs/CtfProgress1BarDlg.h"
#include "app/views/CtfTextureUVWnd.h"
#include "app/kernels/CtfkKernel.h"
#include "app/dialogs/tfModalContent.h"
#include "database/shots/CqvShot.h"
#include "foundation/cameras/CqvDisto1Camera.h"
#include "gl/CqvglPixmap.h"
#include "image/files/CqvPNMSaver.h"
#include "kernel/data/CqvActionManager.h"
#include "kernel/preferences/CqvPreferences.h"
#include "kernel/data/CqvPublisher.h"
#include "kernel/notices/CqvStatusNotifier.h"
#include "kernel/data/CqvSubscriber.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvVertex.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/drawing/CsgFileTextureExtracted.h"
#include "scene/objects/CsgScene.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/kernel/CtxFaceExtractedNotifier.h"
#include "toolkit/lists/CgdListCtrl.h"
#include "toolkit/widgets/CgdModalWidget.h"
#include "toolkit/drawing/CqvBitmap.h"
#include "toolkit/dialogs/CtkDialog.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QTimer>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <set>
#include <thread>

using namespace shelltest;

namespace {

using V3 = CqvVect3<double>;

// Camera() and Render() share these numbers, so a photograph and the parameters given to its shot
// agree. With the centre at (160, 120) and a focal length of 300 pixels, the view reaches about 28
// degrees to each side and 22 degrees up and down.
constexpr int kWidth = 320, kHeight = 240;
constexpr double kFocal = 300.0;
// The box has three different edge lengths, 2, 1.5 and 1.2. Camera() aims at (2, 0.75, 0.6), the
// centre of its right face, and MeanError() derives the border it leaves out from these corners,
// so a change here has to be carried through to both.
const V3 kLo(0.0, 0.0, 0.0), kHi(2.0, 1.5, 1.2);
// Faces of the box in mesh order; each counter-clockwise seen from outside.
enum Face { kBottom, kTop, kFront, kBack, kRight, kLeft };

// The order of the quads is a contract with enum Face: BuildScene() adds them in this order, and
// SelectFace() and MeanError() index the mesh's faces by it. For example kRight is 4, and quad 4
// is c[1], c[2], c[6], c[5], the four corners with x = 2, running so that the normal points to +x.
std::vector<std::array<V3, 4>> BoxQuads() {
    const V3 c[8] = {V3(kLo.x, kLo.y, kLo.z), V3(kHi.x, kLo.y, kLo.z), V3(kHi.x, kHi.y, kLo.z),
                     V3(kLo.x, kHi.y, kLo.z), V3(kLo.x, kLo.y, kHi.z), V3(kHi.x, kLo.y, kHi.z),
                     V3(kHi.x, kHi.y, kHi.z), V3(kLo.x, kHi.y, kHi.z)};
    return {{c[0], c[3], c[2], c[1]}, {c[4], c[5], c[6], c[7]}, {c[0], c[1], c[5], c[4]},
            {c[2], c[3], c[7], c[6]}, {c[1], c[2], c[6], c[5]}, {c[0], c[4], c[7], c[3]}};
}

// Smooth, and different along every axis, so that a texture turned or on
// the wrong face shows.
std::array<double, 3> SourceColour(const V3& p) {
    // Red and green stay within 58 to 198 and blue within 50 to 170, so converting to bytes never
    // cuts a value off. It also keeps every colour far from black, which lets a test tell a
    // repainted image from a blacked-out one. At the origin the colour is (128, 198, 110).
    return {128 + 70 * std::sin(1.3 * p.x + 0.9 * p.y + 0.4 * p.z),
            128 + 70 * std::cos(1.1 * p.y - 1.4 * p.z + 0.5 * p.x),
            110 + 60 * std::sin(1.7 * p.z + 0.8 * p.x - 0.6 * p.y)};
}

// Four cameras in front of the right face (x = 2), each seeing the whole
// face from another side.
CqvCameraParameters Camera(int shot) {
    // The index must be 0 to 3. Every eye has x of 5.6 or more, thus outside the right face. Shots
    // 0 and 1 stand above z = 1.2 and see the top as well, which the tests extracting kTop depend
    // on; shots 2 and 3 look from below z = 0.
    const V3 eyes[4] = {V3(6.0, -1.2, 2.4), V3(6.2, 2.8, 2.0), V3(5.6, -0.6, -1.0), V3(6.5, 2.2, -0.6)};
    const V3 eye = eyes[shot];
    const V3 target(2.0, 0.75, 0.6);
    return camera_fixtures::Parameters(eye, camera_fixtures::LookingAt(eye, target), kFocal, 1.0,
                                       kWidth / 2.0, kHeight / 2.0, 0.0);
}

// The box as the camera sees it, each face textured with the colour function
// at 96 x 96 texels, on a grey ground; pixel (c, r) centred on image position (c, r).
CqvImageT<CqvColor> Render(const CqvCameraParameters& camera) {
    // Draws with plain OpenGL rather than the program's own scene drawing, so the photographs are
    // an independent reference. When no off-screen context can be had, the image comes back at its
    // full size but unpainted.
    constexpr int kTexels = 96;
    CqvglPixmap pixmap;
    CqvImageT<CqvColor> out(kWidth, kHeight, true);
    if (!pixmap.Attach(kWidth, kHeight, nullptr) || !pixmap.MakeCurrent())
        return out;
    const CqvDisto1Camera pinhole = camera.GetDisto1Camera();
    const CqvMatrix23 k = pinhole.GetIntrinsic();
    const double nearZ = 0.5, farZ = 60.0;
    // Depth terms of a perspective projection that maps nearZ to -1 and farZ to 1. Here a is about
    // -1.0168 and b about -1.0084: at distance 0.5 the clip depth is 0.5084 - 1.0084 = -0.5, which
    // divided by 0.5 gives -1. The box lies a few units from each eye, well between the two
    // planes.
    const double a = -(farZ + nearZ) / (farZ - nearZ), b = -2 * farZ * nearZ / (farZ - nearZ);
    // OpenGL puts the centre of pixel c at c + 0.5, while the cameras here count it as position c.
    // Adding the half pixel to the principal point makes the two agree; without it every
    // photograph would be shifted by half a pixel against its camera.
    const double cx = k.a02 + 0.5, cy = k.a12 + 0.5;
    // clang-format off
    const double projection[16] = {2 * k.a00 / kWidth, 0, 0, 0,
                                   0, 2 * k.a11 / kHeight, 0, 0,
                                   1 - 2 * cx / kWidth, -(1 - 2 * cy / kHeight), a, -1,
                                   0, 0, b, 0};
    // clang-format on
    const CqvMatrix34& p = pinhole.GetProjectionMatrix();
    // OpenGL reads matrices column by column, so each group of four is one column of the camera's
    // 3 x 4 matrix. The second and third rows change sign because the camera has y down and z
    // forward, while OpenGL's eye space has y up and looks along -z.
    const double modelview[16] = {p.a00, -p.a10, -p.a20, 0, p.a01, -p.a11, -p.a21, 0,
                                  p.a02, -p.a12, -p.a22, 0, p.a03, -p.a13, -p.a23, 1};
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(modelview);
    glClearColor(0.35f, 0.35f, 0.35f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Lighting off and GL_REPLACE below let the texel's colour reach the pixel unchanged. Shading
    // would make the photographs differ from SourceColour() for reasons that have nothing to do
    // with the extraction.
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // Texel rows are packed without padding. At 96 texels a row has 288 bytes, a multiple of four,
    // so the default alignment would also do; the setting keeps the upload right when kTexels is
    // changed to a width that is not.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<unsigned char> texels(static_cast<std::size_t>(kTexels) * kTexels * 3);
    for (const auto& quad : BoxQuads()) {
        for (int j = 0; j < kTexels; ++j)
            for (int i = 0; i < kTexels; ++i) {
                // The point on the face under the centre of texel (i, j), stepping along the two
                // edges that leave quad[0]. This is enough because the faces are rectangles. On
                // the right face texel i = 0 lies at y = 1.5 * 0.5 / 96, about 0.0078, which is
                // where OpenGL places that texel too.
                const V3 q = quad[0] + (quad[1] - quad[0]) * ((i + 0.5) / kTexels) +
                             (quad[3] - quad[0]) * ((j + 0.5) / kTexels);
                const auto colour = SourceColour(q);
                for (std::size_t ch = 0; ch < 3; ++ch)
                    texels[(static_cast<std::size_t>(j) * kTexels + i) * 3 + ch] =
                        static_cast<unsigned char>(std::clamp(colour[ch] + 0.5, 0.0, 255.0));
            }
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        // The default minifying filter expects mipmaps, and without them the texture would count
        // as incomplete and not be applied. Clamping to the edge keeps linear filtering from
        // mixing in colours of the opposite border.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kTexels, kTexels, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        // Corner c of the quad gets the coordinate that the texel loop gave it: s runs from
        // quad[0] to quad[1], t from quad[0] to quad[3]. A different order would turn or mirror
        // the paint against SourceColour().
        const double st[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        glBegin(GL_QUADS);
        for (std::size_t c = 0; c < 4; ++c) {
            glTexCoord2d(st[c][0], st[c][1]);
            glVertex3d(quad[c].x, quad[c].y, quad[c].z);
        }
        glEnd();
        glDeleteTextures(1, &name);
    }
    glFinish();
    // The picture is assigned to out before returning because it is reached through the pixmap,
    // which is destroyed at the end of this function.
    if (pixmap.SwapBuffers() && pixmap.GetImage() != nullptr)
        out = *pixmap.GetImage();
    return out;
}

// Null when the material has no texture or one that is not a file texture. The material itself
// must not be null.
CsgFileTexture* TextureOf(CsgTexturableColorMaterial* material) {
    return dynamic_cast<CsgFileTexture*>(material->GetTexturableColor().GetTexture());
}

// Presses Cancel in the progress dialog when the extraction proper starts,
// then sends the next progress notice itself: the handler answers it.
class CancelAtExtraction : public CqvSubscriber {
public:
    CancelAtExtraction() { Subscribe(CtxFaceExtractedNotifier::kClassId, CtxFaceExtractedNotifier::kSubId); }
    void Notify(CqvNotifier& notifier) override {
        auto* progress = dynamic_cast<CtxFaceExtractedNotifier*>(&notifier);
        // Acts once, on the first notice of kind 3 that finds a visible dialog. The notice
        // published below may come back to this subscriber; it has to pass through untouched, so
        // that the kind read afterwards is the handler's answer and not one given here.
        if (progress == nullptr || progress->m_kind != 3 || pressed || sending)
            return;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<CtfProgress1BarDlg*>(widget); dialog && dialog->isVisible()) {
                dialog->OnCancel();
                pressed = true;
            }
        // If no progress dialog was visible, nothing is sent and pressed stays false, which the
        // test reports as a failure instead of passing without having cancelled anything.
        if (!pressed)
            return;
        sending = true;
        // m_kind works in both directions: the notice goes out as 7 and a subscriber may overwrite
        // it. Reading it back after Publish() relies on the delivery having finished when that
        // call returns. After a cancel the test expects 8.
        CtxFaceExtractedNotifier next(7);
        CqvPublisher::Publish(next);
        sending = false;
        nextKind = next.m_kind;
    }
    bool pressed = false;
    bool sending = false;
    // The value -1 means that no notice was sent.
    int nextKind = -1;
};

class TextureCommandsTest : public ShellTest {
protected:
    // Both hooks are global to the process, and the one set by AnswerShotsDialogs() captures this
    // fixture. Left in place, a dialog shown later would call into a destroyed object, so they are
    // removed before the base class tears down the program.
    void TearDown() override {
        tfSetModalContentShownHook(nullptr);
        CtfPrefsPages::SetShownHook(nullptr);
        ShellTest::TearDown();
    }

    CtfkKernel& Kernel() { return Doc().GetKernel(); }
    CqvActionManager& Actions() { return Kernel().CqvKernel::GetActionManager(); }
    // The labels run from oldest to newest. The tests rely on that when they append the expected
    // label to an earlier list or read the latest one with back().
    std::vector<std::string> UndoLabels() {
        std::vector<CqvString> labels;
        Actions().ListUndoLabels(labels, -1);
        std::vector<std::string> out;
        for (const CqvString& label : labels)
            out.emplace_back(label.ToCharString());
        return out;
    }
    // Whether no undo group was left open: a new group gets its own name.
    bool GroupsClosed() {
        // Opens a group of its own and looks for its label at the end of the list. Had a command
        // left its group open, the probe would fall inside that group and its name would not
        // appear there.
        Kernel().BeginActionGroup(CqvString("Probe"));
        Kernel().ResetFacesSelection();
        Kernel().EndActionGroup();
        const std::vector<std::string> labels = UndoLabels();
        const bool closed = !labels.empty() && labels.back() == "Probe";
        // Takes the probe away again, so that the undo history is as it was and a test can go on
        // comparing labels or undoing the command it examines.
        Actions().UndoGroup(0, true);
        return closed;
    }
    int WaitCursors() { return CpfQtBackend::GetInstance().GetWaitCursorCount(); }

    // A snapshot of what the document holds. Comparing two of them shows whether a command added
    // or removed entities, whatever their type.
    std::set<std::int32_t> EntityIds() {
        std::set<std::int32_t> ids;
        CqvMapIterator<CqvEntity*> it = Db().GetEntityIterator();
        for (it.First(); !it.IsDone(); it.Next())
            ids.insert(it.GetCurrent()->GetId());
        return ids;
    }
    // Returns the materials whose ids are not in the earlier snapshot, in ascending order of id.
    // Textures created along with them are entities as well, but the cast drops them.
    std::vector<CsgTexturableColorMaterial*> MaterialsAfter(const std::set<std::int32_t>& before) {
        std::vector<CsgTexturableColorMaterial*> made;
        for (std::int32_t id : EntityIds())
            if (before.count(id) == 0)
                if (auto* material = dynamic_cast<CsgTexturableColorMaterial*>(Db().GetEntity(id)))
                    made.push_back(material);
        return made;
    }

    // The box mesh and the four shots with their photographs.
    void BuildScene() {
        // The document takes the mesh and the shots by pointer; the fixture only keeps box to look
        // at it and does not delete it. A failing ASSERT leaves just this helper, which is why
        // callers wrap it in ASSERT_NO_FATAL_FAILURE.
        box = new CsgMesh;
        CqvTopoMeshAPI api(&box->GetTopoMesh());
        for (const auto& quad : BoxQuads()) {
            CqvCollection<CqvVertex*> chain;
            for (const V3& p : quad)
                chain.Add(api.AddVertex(p));
            api.AddFace(chain);
        }
        // The faces were added straight to the topology, past the mesh object, so the mesh is
        // notified before it enters the document.
        box->OnPropertyChanged(-1);
        Kernel().InsertEntity(box, false, false, -1);
        box->SetName(CqvString("Box"));
        for (int s = 0; s < 4; ++s) {
            const std::string path = home + "/shot" + std::to_string(s) + ".ppm";
            // The same Camera(s) draws the photograph here and is handed to the shot below. The
            // error measured later therefore comes from the extraction and the resampling, not
            // from a camera estimate.
            ASSERT_TRUE(CqvPNMSaver().Save(Render(Camera(s)), CqvString(path.c_str())));
            auto* shot = new CqvShot;
            shot->SetConversionCode(10);
            ASSERT_TRUE(shot->SetImage(CqvString(path.c_str()), CqvShot::kPlane));
            shot->CreateCameraFrames();
            ASSERT_TRUE(shot->GetCamera().SetParameters(Camera(s), -1));
            shot->SetName(CqvString(("Shot " + std::to_string(s)).c_str()));
            Db().AddShot(shot, true);
        }
    }
    // Faces mode with only that face of the box selected.
    void SelectFace(int face) {
        // Sets the selected flag on every face, so an earlier choice does not linger. This also
        // switches to face mode: a test that wants another mode must set it after this call.
        Doc().GetScene()->SetSelectionMode(CsgScene::kFaceMode);
        Kernel().CqvKernel::SelectOnly(box->GetId());
        for (int f = 0; f < box->GetFaces().GetCount(); ++f)
            box->GetFaces()[f]->selected = f == face;
    }
    // The shots dialogs shown from now on end with OK or Cancel.
    void AnswerShotsDialogs(bool ok) {
        // The hook stays in force until it is replaced or TearDown() removes it, and counts each
        // modal content shown. It answers only while the dialog has a window and its result is
        // still -1, that is, not yet decided. The counter is not reset here, so counts add up over
        // several calls.
        tfSetModalContentShownHook([this, ok](CgdModalWidget& content, CtkDialog& dialog) {
            ++shotsDialogs;
            if (dialog.GetWnd() != nullptr && dialog.GetResult() == -1) {
                if (ok)
                    content.OnOk();
                else
                    content.OnCancel();
            }
        });
    }
    // The new material of one extraction of that face.
    CsgTexturableColorMaterial* Extract(int face) {
        // AnswerShotsDialogs(true) must be in force, or the shots dialog would find nobody to
        // answer it. The snapshot is taken right before the command, so only its own material is
        // found. Returns null if none was made, which callers have to check.
        SelectFace(face);
        const std::set<std::int32_t> before = EntityIds();
        Frame().ExtractTexture();
        const std::vector<CsgTexturableColorMaterial*> made = MaterialsAfter(before);
        EXPECT_EQ(made.size(), 1u);
        return made.empty() ? nullptr : made.front();
    }

    // Mean absolute difference per channel between the material's texture
    // and the colour function, over the texels inside the face's texture
    // coordinates, away from its border.
    double MeanError(int face, CsgTexturableColorMaterial* material) {
        // Works backwards from the texture: each texel is located in the face's texture
        // coordinates, carried over to the point on the box and compared with SourceColour()
        // there. Whatever prevents a measurement gives 1e9, so that a test for a small error fails
        // rather than passes.
        CsgFileTexture* texture = TextureOf(material);
        if (texture == nullptr || texture->GetImage() == nullptr)
            return 1e9;
        const CqvImageT<CqvColor>& image = *texture->GetImage();
        const int width = image.GetWidth(), height = image.GetHeight();
        CqvCollection<CqvHalfEdge*> loop;
        box->GetFaces()[face]->GetHalfEdges(loop);
        std::vector<std::array<double, 2>> uv;
        std::vector<V3> corner;
        // Walks the face's half-edges once so that uv[k] and corner[k] belong to the same vertex.
        // The triangles below use one index for both lists.
        for (int k = 0; k < loop.GetCount(); ++k) {
            CqvVect3<double> c;
            if (!loop[k]->GetUVCoords(0, c))
                return 1e9;
            uv.push_back({c.x, c.y});
            corner.emplace_back(loop[k]->origin->x, loop[k]->origin->y, loop[k]->origin->z);
        }
        double sum = 0.0;
        int count = 0;
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c) {
                // Row 0 of the image is the top of the texture.
                const double u = (c + 0.5) / width, v = (height - r - 0.5) / height;
                // Splits the face into a fan of triangles around corner 0, which is valid for
                // convex faces. A quad gives k = 1 and k = 2, the triangles 0-1-2 and 0-2-3.
                for (std::size_t k = 1; k + 1 < uv.size(); ++k) {
                    const double ax = uv[k][0] - uv[0][0], ay = uv[k][1] - uv[0][1];
                    const double bx = uv[k + 1][0] - uv[0][0], by = uv[k + 1][1] - uv[0][1];
                    const double dx = u - uv[0][0], dy = v - uv[0][1];
                    const double det = ax * by - ay * bx;
                    // A triangle without area in texture space cannot contain a texel, and
                    // dividing by its determinant would give meaningless weights.
                    if (std::abs(det) < 1e-15)
                        continue;
                    // Solves d = s * a + t * b by Cramer's rule. With a = (1, 0), b = (0, 1) and d
                    // = (0.25, 0.5) this gives s = 0.25 and t = 0.5; the sum 0.75 is below 1, so
                    // the texel lies inside. The same weights then apply to the corners in space.
                    const double s = (dx * by - dy * bx) / det, t = (ax * dy - ay * dx) / det;
                    if (s < 0.0 || t < 0.0 || s + t > 1.0)
                        continue;
                    const V3 p = corner[0] + (corner[k] - corner[0]) * s + (corner[k + 1] - corner[0]) * t;
                    // Keep off the face's border, where neighbours blend in.
                    const V3 lo = kLo + V3(0.06, 0.06, 0.06), hi = kHi - V3(0.06, 0.06, 0.06);
                    // The axis at right angles to the face is not tested, because there the point
                    // sits exactly on the box's limit. For the right face x is 2 throughout, and
                    // only y between 0.06 and 1.44 and z between 0.06 and 1.14 count.
                    const bool inside = (face == kRight || face == kLeft || (p.x > lo.x && p.x < hi.x)) &&
                                        (face == kFront || face == kBack || (p.y > lo.y && p.y < hi.y)) &&
                                        (face == kTop || face == kBottom || (p.z > lo.z && p.z < hi.z));
                    if (!inside)
                        break;
                    const auto truth = SourceColour(p);
                    const CqvColor& got = image[r][c];
                    sum += std::abs(got.red - truth[0]) + std::abs(got.green - truth[1]) +
                           std::abs(got.blue - truth[2]);
                    count += 3;
                    // A texel on the diagonal belongs to both triangles; leaving the loop at the
                    // first one keeps it from being counted twice.
                    break;
                }
            }
        // The count rises by three per texel, which makes this a mean per channel. If no texel was
        // compared the result is 1e9 instead of a division by zero.
        return count > 0 ? sum / count : 1e9;
    }

    // The QVML the document would be saved as.
    std::string Qvml() {
        // Each call overwrites the same file, so the text is returned for comparison. Equal texts
        // before and after a command show that it left nothing behind in what would be saved.
        const std::string path = home + "/state.qvml";
        EXPECT_TRUE(Db().SaveQvml(CqvString(path.c_str()), 2, -1, true));
        return ReadFile(path);
    }

    CsgMesh* box = nullptr;
    int shotsDialogs = 0;
};

TEST_F(TextureCommandsTest, ExtractionIsOneUndoStepCloseToThePaintedBox) {
    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(BuildScene());
    AnswerShotsDialogs(true);
    const std::vector<std::string> labels = UndoLabels();
    CsgTexturableColorMaterial* material = Extract(kRight);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(shotsDialogs, 1);
    auto* extracted = dynamic_cast<CsgFileTextureExtracted*>(TextureOf(material));
    ASSERT_NE(extracted, nullptr);
    // All four cameras see the right face, so each shot has to contribute.
    EXPECT_EQ(extracted->GetShotIds().size(), 4u);
    // Within 12 of 255 per channel on average: the shots are the box's own
    // colours, resampled twice.
    EXPECT_LT(MeanError(kRight, material), 12.0);
    std::vector<std::string> after = labels;
    after.push_back("Extract Texture");
    EXPECT_EQ(UndoLabels(), after);
    EXPECT_EQ(WaitCursors(), 0);
    EXPECT_TRUE(GroupsClosed());

    // One undo takes the material and the texture coordinates' group away.
    const std::int32_t id = material->GetId();
    // The undo may destroy the material, so its id was read beforehand and the pointer is not used
    // from here on. This undo reaches the extraction only because GroupsClosed() has removed its
    // own probe.
    Actions().UndoGroup(0, false);
    EXPECT_EQ(UndoLabels(), labels);
    EXPECT_EQ(Db().GetEntity(id), nullptr);
    EXPECT_TRUE(box->GetFaces()[kRight]->GetMaterialIds().GetCount() == 0);
}

TEST_F(TextureCommandsTest, CancelInTheProgressDialogStopsAndLeavesTheProjectAsItWas) {
    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(BuildScene());
    AnswerShotsDialogs(true);
    SelectFace(kRight);
    // Taken after the face is selected, so that the comparison at the end shows only what the
    // cancelled command changed.
    const std::string qvml = Qvml();
    const std::vector<std::string> labels = UndoLabels();
    const std::set<std::int32_t> entities = EntityIds();
    {
        // The inner block ends the subscriber with the first run, before the probe and the second
        // extraction. The check on pressed guards the rest of the test: without a cancel the later
        // comparisons would say nothing about one.
        CancelAtExtraction cancel;
        Frame().ExtractTexture();
        ASSERT_TRUE(cancel.pressed) << "no progress dialog during the extraction";
        EXPECT_EQ(cancel.nextKind, 8);
    }
    EXPECT_EQ(EntityIds(), entities);
    EXPECT_EQ(UndoLabels(), labels);
    EXPECT_EQ(Qvml(), qvml);
    EXPECT_EQ(WaitCursors(), 0);
    EXPECT_TRUE(GroupsClosed());
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(dynamic_cast<CtfProgress1BarDlg*>(widget) != nullptr && widget->isVisible());

    // The next run is not stopped by the former cancel.
    EXPECT_NE(Extract(kRight), nullptr);
}

TEST_F(TextureCommandsTest, PhasesCountOnOverEveryExtraction) {
    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(BuildScene());
    AnswerShotsDialogs(true);
    // One face: a preparation and an extraction phase each, and the count
    // goes on; in a fresh program the second run starts with phases 3 and 4.
    const int start = CtfCommandHandler::GetExtractionPhase();
    ASSERT_NE(Extract(kRight), nullptr);
    // The counter is static and other tests in the same process may have advanced it, so the test
    // compares with its value at the start. From 0 it would read 2 after the first face and 4
    // after the second.
    EXPECT_EQ(CtfCommandHandler::GetExtractionPhase(), start + 2);
    ASSERT_NE(Extract(kTop), nullptr);
    EXPECT_EQ(CtfCommandHandler::GetExtractionPhase(), start + 4);
}

TEST_F(TextureCommandsTest, ReExtractionSkipsAMaterialOnNoFace) {
    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(BuildScene());
    AnswerShotsDialogs(true);
    CsgTexturableColorMaterial* right = Extract(kRight);
    CsgTexturableColorMaterial* top = Extract(kTop);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(top, nullptr);
    // An extracted material that no face uses.
    auto* texture = new CsgFileTextureExtracted;
    // The loose material has an extracted texture with an image like the others, so being on no
    // face is what should set it apart.
    texture->SetImage(new CsgFileTexture::Image(8, 8, true));
    Kernel().InsertEntity(texture, false, false, -1);
    auto* unused = new CsgTexturableColorMaterial;
    unused->SetTexture(texture);
    Kernel().InsertEntity(unused, false, false, -1);
    unused->SetName(CqvString("Loose"));
    // The images blacked out: a re-extraction paints them again.
    for (CsgTexturableColorMaterial* m : {right, top})
        *TextureOf(m)->GetImage() = CqvColor(0, 0, 0);
    Kernel().CqvKernel::ClearSelection();
    // Newest first: right, the loose one, top.
    for (CsgTexturableColorMaterial* m : {top, unused, right})
        Kernel().CqvKernel::AddToSelection(m->GetId());
    // The two extractions above have already counted their dialogs, so both records start afresh
    // for the command under test. The loose material stands between the other two in the
    // selection, which shows that the run goes on after skipping it.
    prompter.texts.clear();
    shotsDialogs = 0;
    const std::vector<std::string> labels = UndoLabels();

    Frame().ReExtractTexture();
    EXPECT_EQ(prompter.texts, (std::vector<std::string>{"Material Loose is not assigned to any face."}));
    // One dialog for each material that is on a face and none for the loose one.
    EXPECT_EQ(shotsDialogs, 2);
    // A texture left black would miss by at least 55 on average, since the colour function never
    // falls below 58, 58 and 50. Staying under 12 therefore proves that the image was painted
    // again.
    EXPECT_LT(MeanError(kRight, right), 12.0);
    EXPECT_LT(MeanError(kTop, top), 12.0);
    std::vector<std::string> after = labels;
    after.push_back("ReExtract Texture");
    EXPECT_EQ(UndoLabels(), after);
    EXPECT_EQ(WaitCursors(), 0);
    EXPECT_TRUE(GroupsClosed());
}

TEST_F(TextureCommandsTest, NothingInEdgesModeAndACancelledShotsDialogClosesAnEmptyGroup) {
    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(BuildScene());
    const std::set<std::int32_t> entities = EntityIds();
    const std::vector<std::string> labels = UndoLabels();

    SelectFace(kRight);
    // Must follow SelectFace(), which sets face mode itself. The face stays flagged as selected,
    // so the mode alone has to keep the command from running.
    Doc().GetScene()->SetSelectionMode(CsgScene::kEdgeMode);
    AnswerShotsDialogs(true);
    Frame().ExtractTexture();
    EXPECT_EQ(shotsDialogs, 0);
    EXPECT_EQ(EntityIds(), entities);

    SelectFace(kRight);
    AnswerShotsDialogs(false);
    Frame().ExtractTexture();
    // The count covers both attempts: the first in edge mode showed no dialog, the second showed
    // the one that was cancelled.
    EXPECT_EQ(shotsDialogs, 1);
    EXPECT_EQ(EntityIds(), entities);
    EXPECT_EQ(UndoLabels(), labels);
    EXPECT_EQ(WaitCursors(), 0);
    EXPECT_TRUE(GroupsClosed());
    EXPECT_TRUE(prompter.texts.empty());
}

TEST_F(TextureCommandsTest, ExtractionProgressBecomesStepsAndStatusTexts) {
    ASSERT_TRUE(Start());
    // Keeps each status notice as "title|message", with "-" standing for a notice without a
    // message, so that one string comparison checks both parts.
    struct StatusWatch : CqvSubscriber {
        StatusWatch() { Subscribe(CqvStatusNotifier::kClassId, CqvStatusNotifier::kSubId); }
        void Notify(CqvNotifier& notifier) override {
            if (auto* status = dynamic_cast<CqvStatusNotifier*>(&notifier))
                texts.push_back(std::string(status->GetTitle().ToCharString()) + "|" +
                                (status->HasMessage() ? status->GetMessage().ToCharString() : "-"));
        }
        std::vector<std::string> texts;
    } status;
    // The patch count selects the wording: -1 gives the general title, 0 the text for a
    // re-extraction, and a positive count the numbered one. The index starts at zero, so index 1
    // of 3 reads as "2 of 3".
    struct Case {
        int patchCount, patchIndex;
        const char* expected;
    } cases[] = {{-1, 0, "Extracting Textures...|-"},
                 {0, 0, "Material: Wall_TX.|Re-extracting texture..."},
                 {3, 1, "Processing object: Wall_TX.|Extracting Texture 2 of 3..."}};
    for (const Case& c : cases) {
        CtxFaceExtractedNotifier notifier(5);
        notifier.m_patchCount = c.patchCount;
        notifier.m_patchIndex = c.patchIndex;
        notifier.m_text = CqvString("Wall_TX");
        CqvPublisher::Publish(notifier);
        // With no cancel pending the handler leaves the kind alone; a changed kind is how it asks
        // the extraction to stop.
        EXPECT_EQ(notifier.m_kind, 5);
    }
    ASSERT_EQ(status.texts.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(status.texts[i], cases[i].expected);

    // The extraction's start sizes the step: faces times shots, plus the
    // shots again when unfolding.
    Kernel().GetCommittedExtractionOptions().m_useUnfold = true;
    // Expected total: 12 faces times 5 shots is 60, and unfolding adds the 5 shots once more,
    // which makes 65.
    CtxFaceExtractedNotifier start(3);
    start.m_faceCount = 12;
    start.m_shotCount = 5;
    CqvPublisher::Publish(start);
    EXPECT_EQ(Kernel().GetInnerTotal(), 65);

    CtxFaceExtractedNotifier nothing(9);
    CqvPublisher::Publish(nothing);
    EXPECT_EQ(prompter.texts, (std::vector<std::string>{"No objects or faces were selected."}));

    // An emptied document forgets the watched files.
    Frame().GetFileWatcher().Watch(CqvString((home + "/a.png").c_str()), true);
    Doc().GetKernel().EmptyDocument();
    EXPECT_FALSE(Frame().GetFileWatcher().IsWatched(CqvString((home + "/a.png").c_str())));
}

// --- The outside image editor.

class ImageEditorTest : public TextureCommandsTest {
protected:
    void SetUp() override {
        TextureCommandsTest::SetUp();
        // A skip in the base class returns only from the base SetUp(), so this one has to stop by
        // itself before it uses the folder or changes the environment.
        if (IsSkipped())
            return;
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        bin = home + "/bin";
        record = home + "/editor.txt";
        fs::create_directories(bin);
        // Each start appends its argument count, its arguments one per line and a full stop.
        WriteFile(bin + "/tf-edit",
                  "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; "
                  "echo .; } >> '" +
                      record + "'\n");
        // The execute bit is what makes this script usable as an editor. The file written next
        // gets no such permission, so that a test can offer a file that is found but cannot be
        // started.
        fs::permissions(bin + "/tf-edit", fs::perms::owner_all);
        WriteFile(bin + "/not-executable", "#!/bin/sh\n");
        // The script's folder goes first, so the bare name "tf-edit" is found there. The former
        // path stays behind it for everything else that is looked up by name.
        setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        TextureCommandsTest::TearDown();
    }
    void SetEditor(const std::string& editor) {
        CqvApplication::GetPreferences().SetImageEditor(CqvString(editor.c_str()));
    }
    // The starts recorded, each its argument list; waits for that many.
    std::vector<std::vector<std::string>> Starts(std::size_t expected) {
        // The editor is a process of its own and writes at its own pace, so the record is polled,
        // at most 500 times 20 ms or about ten seconds. When the time runs out, whatever was
        // recorded is returned and the caller's comparison fails.
        std::vector<std::vector<std::string>> starts;
        for (int i = 0; i < 500; ++i) {
            starts.clear();
            std::istringstream in(ReadFile(record));
            std::vector<std::string> current;
            bool open = false;
            for (std::string line; std::getline(in, line);) {
                // The first line of a record is the argument count and opens it; a line with only
                // a full stop closes it. A record still being written has no closing line yet and
                // is left out until the next pass reads the whole file again.
                if (!open) {
                    open = true;
                    current = {line};
                } else if (line == ".") {
                    starts.push_back(current);
                    open = false;
                } else {
                    current.push_back(line);
                }
            }
            if (starts.size() >= expected)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return starts;
    }
    CsgTexturableColorMaterial* Textured(const char* name) {
        auto* texture = new CsgFileTexture;
        auto* image = new CsgFileTexture::Image(4, 2, true);
        *image = CqvColor(90, 20, 30);
        texture->SetImage(image);
        Kernel().InsertEntity(texture, false, false, -1);
        auto* material = new CsgTexturableColorMaterial;
        material->SetTexture(texture);
        Kernel().InsertEntity(material, false, false, -1);
        material->SetName(CqvString(name));
        return material;
    }
    void SelectInOrder(std::initializer_list<CqvEntity*> entities) {
        Kernel().CqvKernel::ClearSelection();
        // The selection lists the newest first.
        std::vector<CqvEntity*> list(entities);
        // Adds from the last to the first so that the selection comes out in the order written by
        // the caller: for {wall, odd} odd is added first, and wall, being newer, is listed before
        // it.
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            Kernel().CqvKernel::AddToSelection((*it)->GetId());
    }

    std::string oldPath, bin, record;
};

TEST_F(ImageEditorTest, EachTextureFileIsOneArgumentOfOneStart) {
    ASSERT_TRUE(Start());
    SetEditor("tf-edit");
    CsgTexturableColorMaterial* wall = Textured("Wall one");
    // The names hold a space, both kinds of quotes and a semicolon. Passed through a shell, a path
    // containing them would be split or partly run as a command; the test expects each path to
    // arrive whole.
    CsgTexturableColorMaterial* odd = Textured("it's \"odd\"; rm x");
    SelectInOrder({wall, odd});
    Frame().OpenImageInEditor();
    const CqvString wallPath = Kernel().GetTextureFilePath(wall), oddPath = Kernel().GetTextureFilePath(odd);
    const auto starts = Starts(1);
    ASSERT_EQ(starts.size(), 1u);
    // The leading "2" is the number of arguments the script received, which shows one start with
    // both files in the order of the selection, not one start per file.
    EXPECT_EQ(starts[0], (std::vector<std::string>{"2", wallPath.ToCharString(), oddPath.ToCharString()}));
    for (const CqvString& path : {wallPath, oddPath}) {
        EXPECT_TRUE(fs::is_regular_file(path.ToCharString())) << path.ToCharString();
        EXPECT_TRUE(Frame().GetFileWatcher().IsWatched(path));
    }
    EXPECT_TRUE(prompter.texts.empty());
}

TEST_F(ImageEditorTest, AMaterialFollowedByAMeshStartsNothing) {
    ASSERT_TRUE(Start());
    SetEditor("tf-edit");
    CsgTexturableColorMaterial* wall = Textured("Wall");
    CsgMesh* mesh = AddCube();
    SelectInOrder({wall, mesh});
    Frame().OpenImageInEditor();
    // The material's file was written and is watched all the same.
    const CqvString path = Kernel().GetTextureFilePath(wall);
    EXPECT_TRUE(fs::is_regular_file(path.ToCharString()));
    EXPECT_TRUE(Frame().GetFileWatcher().IsWatched(path));
    // A start that follows is the only one recorded.
    SelectInOrder({wall});
    Frame().OpenImageInEditor();
    EXPECT_EQ(Starts(1), (std::vector<std::vector<std::string>>{{"1", path.ToCharString()}}));
}

TEST_F(ImageEditorTest, AMissingEditorAsksThenShowsThePreferencesOnce) {
    ASSERT_TRUE(Start());
    CsgTexturableColorMaterial* wall = Textured("Wall");
    SelectInOrder({wall});
    // A folder usually carries execute permission as well, so checking that bit alone would accept
    // it as an editor. The other cases cover a name not on PATH, a file without the bit, by name
    // and by full path, and a relative path with a slash, which is not looked up on PATH.
    fs::create_directories(home + "/folder");
    struct Case {
        std::string editor;
        bool told; // the "no editor" message
    } cases[] = {{"", true},
                 {"tf-missing", false},
                 {"not-executable", false},
                 {bin + "/not-executable", false},
                 {home + "/folder", false},
                 {"bin/tf-edit", false}};
    int shown = 0;
    // Counts the preferences dialogs and cancels each. As the editor is still unusable afterwards,
    // a count of exactly one shows that the command gives up instead of asking again.
    CtfPrefsPages::SetShownHook([&](CqvPrefsModalWidget& host, CtkDialog& dialog) {
        ++shown;
        if (dialog.GetWnd() != nullptr && dialog.GetResult() == -1)
            host.OnCancel();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        SetEditor(c.editor);
        shown = 0;
        prompter.texts.clear();
        Frame().OpenImageInEditor();
        EXPECT_EQ(shown, 1);
        if (c.told)
            EXPECT_EQ(prompter.texts,
                      (std::vector<std::string>{"No Image Editor defined.\nYou must specify the "
                                                "Image Editor in the Preferences panel."}));
        else
            EXPECT_TRUE(prompter.texts.empty());
    }
    // Chosen in the preferences, the editor starts at once.
    SetEditor("");
    shown = 0;
    CtfPrefsPages::SetShownHook([&](CqvPrefsModalWidget& host, CtkDialog& dialog) {
        ++shown;
        // The preference is changed while the dialog is open, and the dialog is then cancelled.
        // The editor starting nevertheless shows that the command reads the setting again
        // afterwards and does not go by how the dialog ended.
        SetEditor(bin + "/tf-edit");
        if (dialog.GetWnd() != nullptr && dialog.GetResult() == -1)
            host.OnCancel();
    });
    Frame().OpenImageInEditor();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Starts(1), (std::vector<std::vector<std::string>>{
                             {"1", Kernel().GetTextureFilePath(wall).ToCharString()}}));
}

TEST_F(ImageEditorTest, ResizingScalesEachChosenTextureAndReloadReadsTheFileBack) {
    ASSERT_TRUE(Start());
    CsgTexturableColorMaterial* wall = Textured("Wall");
    CsgTexturableColorMaterial* roof = Textured("Roof");
    for (CsgTexturableColorMaterial* m : {wall, roof}) {
        // The images are made large enough to tell the outcomes apart: at 50 percent a width of 40
        // becomes 20, while a cancelled one stays at 40.
        auto* image = new CsgFileTexture::Image(40, 20, true);
        *image = CqvColor(90, 20, 30);
        TextureOf(m)->SetImage(image);
    }
    Kernel().SetTextureScaleFactor(50);
    // The first question is answered OK, the second cancelled.
    std::vector<bool> answers = {true, false};
    // ResizeTexture() blocks in its modal dialogs, so the answers come from a timer served by the
    // dialog's own event loop. The function looks every 20 ms until a dialog is up and rearms
    // itself while answers remain. It captures itself and the list by reference, so both must
    // outlive the last timer.
    const std::function<void()> answer = [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || answers.empty()) {
            QTimer::singleShot(20, answer);
            return;
        }
        const bool ok = answers.front();
        answers.erase(answers.begin());
        if (ok)
            dialog->accept();
        else
            dialog->reject();
        if (!answers.empty())
            QTimer::singleShot(20, answer);
    };
    // Has to be armed before the command, because control does not return here until the questions
    // are answered.
    QTimer::singleShot(0, answer);
    SelectInOrder({wall, roof});
    Frame().ResizeTexture();
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(TextureOf(wall)->GetImage()->GetWidth(), 20);
    EXPECT_EQ(TextureOf(roof)->GetImage()->GetWidth(), 40);
    // Both went to their standard files first.
    EXPECT_EQ(TextureOf(wall)->GetPath(), Kernel().GetTextureFilePath(wall));
    EXPECT_EQ(TextureOf(roof)->GetPath(), Kernel().GetTextureFilePath(roof));
    EXPECT_EQ(WaitCursors(), 0);

    // An image edited outside comes back with Reload.
    QImage edited(8, 4, QImage::Format_RGB32);
    edited.fill(QColor(10, 200, 60));
    // Overwrites the texture's own file with an image of another size and colour. PNG keeps
    // colours exactly, so the green value of 200 can be compared without tolerance.
    ASSERT_TRUE(edited.save(QString::fromUtf8(TextureOf(roof)->GetPath().ToCharString()), "PNG"));
    SelectInOrder({roof});
    Frame().ReloadModifiedImage();
    ASSERT_NE(TextureOf(roof)->GetImage(), nullptr);
    EXPECT_EQ(TextureOf(roof)->GetImage()->GetWidth(), 8);
    EXPECT_EQ((*TextureOf(roof)->GetImage())[0][0].green, 200);
    EXPECT_EQ(WaitCursors(), 0);
}

// --- Assignment.

class AssignmentTest : public TextureCommandsTest {
protected:
    // The cube in faces mode with its first two faces selected.
    CsgMesh* CubeWithFaces() {
        CsgMesh* mesh = AddCube();
        Doc().GetScene()->SetSelectionMode(CsgScene::kFaceMode);
        Kernel().CqvKernel::SelectOnly(mesh->GetId());
        // The third face and those after it stay unselected, and the tests use face 2 to check
        // that a command leaves them alone.
        for (int f = 0; f < mesh->GetFaces().GetCount(); ++f)
            mesh->GetFaces()[f]->selected = f < 2;
        return mesh;
    }
    // The next colour dialog picks that colour, or is cancelled without one.
    void AnswerColourDialog(std::optional<QColor> colour) {
        // Call this right before the command: the timer fires once, inside the modal dialog's
        // event loop. If another window or none is active at that moment it does nothing, and the
        // colour dialog would stay unanswered.
        QTimer::singleShot(0, [colour] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            if (colour) {
                dialog->setCurrentColor(*colour);
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
    }
    // The image browser chooses that file, or is cancelled.
    void AnswerBrowser(std::optional<std::string> file) {
        // The runner takes the place of showing the dialog: true stands for a choice made, false
        // for Cancel. It is static and stays in force until the next call replaces it.
        CbnFileDialog::SetRunner([file](CbnFileDialog&, QFileDialog& dialog) {
            if (!file)
                return false;
            dialog.selectFile(QString::fromStdString(*file));
            return true;
        });
    }
    static bool HasMaterial(CsgMesh* mesh, int face) {
        // The negation binds before the comparison, so this reads as (not count) == 0 and is true
        // when the face has materials. For a count of 2, not 2 is false, which equals 0, giving
        // true; for 0 it is the other way round.
        return !mesh->GetFaces()[face]->GetMaterialIds().GetCount() == 0;
    }
};

TEST_F(AssignmentTest, AColourIsOneUndoStepAndACancelledDialogOnlyClosesTheGroup) {
    ASSERT_TRUE(Start());
    CsgMesh* mesh = CubeWithFaces();
    const std::set<std::int32_t> entities = EntityIds();
    const std::vector<std::string> labels = UndoLabels();

    AnswerColourDialog(std::nullopt);
    Frame().AssignColor();
    EXPECT_EQ(EntityIds(), entities);
    EXPECT_FALSE(HasMaterial(mesh, 0));
    EXPECT_EQ(WaitCursors(), 0);
    EXPECT_TRUE(GroupsClosed());

    AnswerColourDialog(QColor(200, 150, 100));
    Frame().AssignColor();
    const std::vector<CsgTexturableColorMaterial*> made = MaterialsAfter(entities);
    // One material serves both selected faces; it is not made once per face.
    ASSERT_EQ(made.size(), 1u);
    unsigned char bgr[3] = {};
    made[0]->GetTexturableColor().GetColor(bgr);
    // GetColor() fills its array in the order blue, green, red, so the chosen (200, 150, 100)
    // comes back as 100, 150, 200.
    EXPECT_EQ((std::array<int, 3>{bgr[0], bgr[1], bgr[2]}), (std::array<int, 3>{100, 150, 200}));
    EXPECT_TRUE(HasMaterial(mesh, 0));
    EXPECT_TRUE(HasMaterial(mesh, 1));
    EXPECT_FALSE(HasMaterial(mesh, 2));
    EXPECT_EQ(UndoLabels().back(), "Assign Color");
    EXPECT_EQ(WaitCursors(), 0);
    Actions().UndoGroup(0, false);
    EXPECT_EQ(EntityIds(), entities);
    EXPECT_FALSE(HasMaterial(mesh, 0));
}

TEST_F(AssignmentTest, AnImageBecomesATexturedMaterialThatOneUndoRemoves) {
    ASSERT_TRUE(Start());
    CsgMesh* mesh = CubeWithFaces();
    const std::set<std::int32_t> entities = EntityIds();
    const std::vector<std::string> labels = UndoLabels();

    // Cancelled, and an unreadable file: nothing is assigned.
    const std::string broken = home + "/broken.png";
    // The file exists and has an image's extension, but its contents cannot be decoded, so the
    // failure comes at loading and not at choosing.
    WriteFile(broken, "not an image at all");
    for (std::optional<std::string> file :
         {std::optional<std::string>(), std::optional<std::string>(broken)}) {
        AnswerBrowser(file);
        Frame().AssignImage();
        EXPECT_EQ(EntityIds(), entities);
        EXPECT_FALSE(HasMaterial(mesh, 0));
        EXPECT_EQ(WaitCursors(), 0);
        EXPECT_TRUE(GroupsClosed());
    }

    const std::string picture = home + "/bricks.png";
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(QColor(180, 60, 40));
    ASSERT_TRUE(image.save(QString::fromStdString(picture)));
    AnswerBrowser(picture);
    Frame().AssignImage();
    const std::vector<CsgTexturableColorMaterial*> made = MaterialsAfter(entities);
    ASSERT_EQ(made.size(), 1u);
    CsgFileTexture* texture = TextureOf(made[0]);
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->GetImage(), nullptr);
    EXPECT_EQ(texture->GetImage()->GetWidth(), 16);
    EXPECT_EQ((*texture->GetImage())[0][0].red, 180);
    EXPECT_TRUE(HasMaterial(mesh, 0));
    // The face selection was cleared.
    EXPECT_FALSE(mesh->GetFaces()[0]->selected);
    EXPECT_EQ(UndoLabels().back(), "Assign Image");
    EXPECT_EQ(WaitCursors(), 0);

    // One undo: material, texture and assignment go together.
    Actions().UndoGroup(0, false);
    EXPECT_EQ(EntityIds(), entities);
    EXPECT_FALSE(HasMaterial(mesh, 0));
    EXPECT_EQ(UndoLabels(), labels);
}

TEST_F(AssignmentTest, ATextureIsAssignedAndTheMappingEditorOpensOrCloses) {
    ASSERT_TRUE(Start());
    // A textured material on another cube to choose from.
    auto* texture = new CsgFileTexture;
    texture->SetImage(new CsgFileTexture::Image(8, 8, true));
    Kernel().InsertEntity(texture, false, false, -1);
    auto* source = new CsgTexturableColorMaterial;
    source->SetTexture(texture);
    Kernel().InsertEntity(source, false, false, -1);
    source->SetName(CqvString("Bricks"));
    CsgMesh* mesh = CubeWithFaces();
    // Taken after the materials and the cube are in place, so that the comparison below concerns
    // the cancelled command alone.
    const std::vector<std::string> labels = UndoLabels();

    // Cancelled: no group at all.
    tfSetModalContentShownHook([](CgdModalWidget& content, CtkDialog& dialog) {
        if (dialog.GetWnd() != nullptr && dialog.GetResult() == -1)
            content.OnCancel();
    });
    Frame().AssignTexture();
    EXPECT_EQ(UndoLabels(), labels);
    EXPECT_EQ(WaitCursors(), 0);
    EXPECT_TRUE(GroupsClosed());
    EXPECT_EQ(Frame().GetMappingEditor(), nullptr);

    Kernel().SetShareTextureImage(true);
    Kernel().SetOpenMappingEditor(true);
    tfSetModalContentShownHook([](CgdModalWidget& content, CtkDialog& dialog) {
        // The hook may be handed other dialog contents too, so the list is touched only for the
        // assignment dialog and only if it has entries. Selecting the row is followed by the event
        // a user's choice would raise, which lets the dialog take note of it before OnOk().
        auto* assign = dynamic_cast<CtfAssignTextureDialog*>(&content);
        if (assign != nullptr && assign->GetList()->GetCount() > 0) {
            assign->GetList()->ClearSelection();
            assign->GetList()->SelectById(0);
            assign->OnChildEvent(CtfAssignTextureDialog::kListId, CgdListCtrl::kEventSelectionChanged, 0, 0,
                                 nullptr);
        }
        if (dialog.GetWnd() != nullptr && dialog.GetResult() == -1)
            content.OnOk();
    });
    Frame().AssignTexture();
    EXPECT_TRUE(HasMaterial(mesh, 0));
    EXPECT_TRUE(HasMaterial(mesh, 1));
    EXPECT_EQ(UndoLabels().back(), "Assign Texture");
    EXPECT_EQ(WaitCursors(), 0);
    ASSERT_NE(Frame().GetMappingEditor(), nullptr);
    EXPECT_NE(Frame().GetMappingEditor()->GetWnd(), nullptr);

    // With the editor open, the next assignment closes it.
    CubeWithFaces();
    // The option to open the mapping editor is still on, yet the open window is closed: the
    // command toggles it. The editor object survives and only its window is gone.
    Frame().AssignTexture();
    ASSERT_NE(Frame().GetMappingEditor(), nullptr);
    EXPECT_EQ(Frame().GetMappingEditor()->GetWnd(), nullptr);

    // One undo removes the assignment.
    Actions().UndoGroup(0, false);
    // The first undo takes back the assignment to the second cube, this one the assignment to the
    // first cube, which mesh still points to.
    Actions().UndoGroup(0, false);
    EXPECT_FALSE(HasMaterial(mesh, 0));
}

TEST_F(AssignmentTest, EditTextureMappingOpensAndClosesTheEditor) {
    ASSERT_TRUE(Start());
    // The second round shows that the editor can be opened again after it was closed, when its
    // object already exists without a window.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Frame().ToggleMappingEditor();
        CtfTextureUVWnd* editor = Frame().GetMappingEditor();
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor->GetWnd(), nullptr);
        QWidget* window = CpfQtBackend::GetInstance().WidgetOf(editor->GetWnd());
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle().toStdString(), "Mapping Editor");
        EXPECT_TRUE(window->windowFlags() & Qt::Tool);
        Frame().ToggleMappingEditor();
        // The window goes; the object waits in its slot for the next command.
        EXPECT_EQ(Frame().GetMappingEditor(), editor);
        EXPECT_EQ(editor->GetWnd(), nullptr);
    }
}

} // namespace
