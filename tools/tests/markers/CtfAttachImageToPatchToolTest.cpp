// The attach-image tool over the modeling harness: a one-unit face at z = 0
// under the camera (one pixel is 0.05 units there, the face spans window
// pixels 90 to 110), an image browser whose runner answers a file of a test
// folder, and a stand-in for the selection tool that the tool hands over to.
#include "ModelingToolHarness.h"

#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"
#include "platform/qt/CpfQtBackend.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/objects/CsgPlane.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "toolkit/dialogs/CbnFileDialog.h"
#include "tools/markers/CtfAttachImageToPatchTool.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace toolstest;

// Answers to the class name under which the tool looks for its successor. The tests can then see
// the handover through IsActiveTool without the real selection tool and its behaviour.
class SelectionStandIn : public CqvTool {
public:
    const char* GetClassName() const override { return "CtfSelectionTool"; }
};

class AttachImageTest : public ModelingFixture {
protected:
    void SetUp() override {
        ModelingFixture::SetUp();
        // A skip in the base SetUp only returns from that function. Without this check the rest
        // would run on a fixture that was never prepared.
        if (IsSkipped())
            return;
        // The runner is handed a QFileDialog, and Qt widgets need an application object before the
        // first of them is built.
        CpfQtBackend::EnsureApplication();
        ASSERT_TRUE(folder.isValid());
        QImage square(64, 64, QImage::Format_RGB888);
        square.fill(Qt::red);
        ASSERT_TRUE(square.save(File("square.png"), "PNG"));
        // The name ends in .png but the content is text. The file can thus be chosen in the
        // browser like an image and fails only when it is read.
        QFile broken(File("broken.png"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not an image at all");
        broken.close();
        controller.AddTool(new SelectionStandIn);
    }
    void TearDown() override {
        // The runner is static and its lambda holds this fixture's address. It has to go before
        // the fixture does, or a later dialog would call into a dead object.
        CbnFileDialog::SetRunner(nullptr);
        ModelingFixture::TearDown();
    }
    QString File(const char* name) const { return QDir(folder.path()).filePath(name); }
    // The browser answers OK with this file, or Cancel for null.
    void Answer(const char* name) {
        // Replaces the runner set before. The lambda keeps the bare pointer to the name, so the
        // text must live as long as the runner; the tests pass string literals. A cancelled dialog
        // is counted in asked as well, since the counter goes up before the null check.
        CbnFileDialog::SetRunner([this, name](CbnFileDialog&, QFileDialog& qt) {
            ++asked;
            if (name == nullptr)
                return false;
            qt.setDirectory(folder.path());
            qt.selectFile(File(name));
            return true;
        });
    }
    // A one-unit plane (one face) at z = 0, selected with its face as told.
    CsgMesh* UnitFace(bool selectFace, const Vect& at = Vect(0.0, 0.0, 0.0)) {
        auto* mesh = AddMesh(new CsgPlane(1.0f, 1, 1, 1), true);
        mesh->GetTransformParams().SetTranslation(at);
        if (selectFace)
            mesh->SetFaceSelected(0, true);
        return mesh;
    }
    CtfAttachImageToPatchTool* StartTool() { return Start<CtfAttachImageToPatchTool>(); }
    // Tests compare the whole set of ids before and after. A mere count would miss one entity
    // removed while another is added.
    std::set<int> EntityIds() {
        std::set<int> ids;
        CqvMapIterator<CqvEntity*> it = Db().GetEntityIterator();
        for (it.First(); !it.IsDone(); it.Next())
            ids.insert(it.GetCurrent()->GetId());
        return ids;
    }
    static std::vector<Vect> CornerUVs(CsgMesh& mesh) {
        std::vector<Vect> uvs;
        CqvFace* face = mesh.GetFace(0);
        CqvCollection<CqvVertex*> vertices;
        face->GetVertices(vertices);
        for (int i = 0; i < vertices.GetCount(); ++i) {
            // Texture coordinates belong to the half-edge, that is, to a corner of this face, not
            // to the vertex. A corner for which no half-edge is found keeps -1, far from the 0.25
            // and 0.75 that the mapping test expects.
            Vect uv(-1.0, -1.0, -1.0);
            if (CqvHalfEdge* corner = FindFaceHalfEdgeFrom(face, vertices[i]))
                corner->GetUVCoords(0, uv);
            uvs.push_back(uv);
        }
        return uvs;
    }
    // Returns a copy, so a placement noted early in a test does not change with later drags. The
    // preview must exist: callers assert that it is not null first.
    static CqvMatrix4 Placement(const CtfAttachImageToPatchTool& tool) {
        return tool.GetPreview()->GetTransformParams().GetMatrix();
    }
    // A tolerance of 0.0 asks for equal values, which the tests use where a gesture must leave the
    // placement untouched.
    static void ExpectSameMatrix(const CqvMatrix4& a, const CqvMatrix4& b, double tolerance) {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(a(r, c), b(r, c), tolerance) << r << "," << c;
    }
    static void ExpectNear(const Vect& a, const Vect& b, double tolerance) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }
    // The world point on z = 0 under a window pixel.
    Vect OnFace(int x, int y) const {
        // The plane is given by its normal (0, 0, 1) and offset 0. With 0.05 units to a pixel, x =
        // 130 lies 30 pixels right of the face's centre at 100, which is 1.5 units.
        const Eigen::Vector3d p = OnPlane(x, y, Eigen::Vector3d(0.0, 0.0, 1.0), 0.0);
        return Vect(p.x(), p.y(), p.z());
    }
    bool SelectionToolActive() const { return controller.IsActiveTool("CtfSelectionTool"); }

    QTemporaryDir folder;
    int asked = 0;
};

TEST_F(AttachImageTest, EnterAtOnceMapsTheImageCentreOntoTheFaceOutsideTheUndoHistory) {
    CsgMesh* mesh = UnitFace(true);
    Answer("square.png");
    const std::set<int> before = EntityIds();
    CtfAttachImageToPatchTool* tool = StartTool();
    EXPECT_EQ(asked, 1);
    ASSERT_NE(tool->GetPreview(), nullptr);
    // Nothing enters the document while the preview is shown.
    EXPECT_EQ(EntityIds(), before);
    // A square image on a face of area 1 and unit scaling: twice as wide and high.
    const Vect scaling = tool->GetPreview()->GetTransformParams().GetScaling();
    EXPECT_NEAR(scaling.x, 2.0, 1e-12);
    EXPECT_NEAR(scaling.y, 2.0, 1e-12);
    // The zero scale in z flattens the preview onto its own plane.
    EXPECT_EQ(scaling.z, 0.0);
    ASSERT_EQ(tool->GetHistory().size(), 1u);

    view->Key(VK_RETURN);

    const std::vector<Vect> uvs = CornerUVs(*mesh);
    ASSERT_EQ(uvs.size(), 4u);
    Vect mean(0.0, 0.0, 0.0);
    std::set<std::pair<double, double>> corners;
    for (const Vect& uv : uvs) {
        // The weight 0.25 is right for four corners only, which is why the count is asserted just
        // before.
        mean = mean + uv * 0.25;
        // Rounded to nine decimals so that 0.2499999999999 and 0.25 become the same entry. The set
        // also drops the order of the corners, which this test does not prescribe.
        corners.insert({std::round(uv.x * 1e9) / 1e9, std::round(uv.y * 1e9) / 1e9});
        EXPECT_NEAR(uv.z, 1.0, 1e-12);
    }
    // The image is two units wide and the face one, both with the same centre. The face starts
    // half a unit into the image, 0.5 / 2 = 0.25, and ends at 1.5 / 2 = 0.75, so its middle falls
    // on 0.5.
    EXPECT_NEAR(mean.x, 0.5, 1e-9);
    EXPECT_NEAR(mean.y, 0.5, 1e-9);
    EXPECT_EQ(corners,
              (std::set<std::pair<double, double>>{{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.25}, {0.75, 0.75}}));

    // One texture and one material more; the face draws with the material.
    std::set<int> added;
    for (int id : EntityIds())
        if (before.count(id) == 0)
            added.insert(id);
    ASSERT_EQ(added.size(), 2u);
    CsgTexturableColorMaterial* material = nullptr;
    CsgFileTexture* texture = nullptr;
    for (int id : added) {
        if (auto* m = dynamic_cast<CsgTexturableColorMaterial*>(Db().GetEntity(id)))
            material = m;
        if (auto* t = dynamic_cast<CsgFileTexture*>(Db().GetEntity(id)))
            texture = t;
    }
    ASSERT_NE(material, nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(material->GetTexturableColor().GetTexture(), texture);
    ASSERT_NE(texture->GetHeldImage(), nullptr);
    EXPECT_EQ(texture->GetHeldImage()->GetWidth(), 64);
    const CqvCollection<int> ids = mesh->GetFace(0)->GetMaterialIds();
    ASSERT_EQ(ids.GetCount(), 1);
    // The id stored at the face is that of a face group, not of the material itself. The scene has
    // to be asked who owns the group before it can be compared with the material's id.
    EXPECT_EQ(scene.GetFaceGroupOwner(ids[0]), material->GetId());

    EXPECT_EQ(Actions().GetUndoCount(), 0);
    EXPECT_TRUE(SelectionToolActive());
    EXPECT_EQ(tool->GetPreview(), nullptr);
    EXPECT_TRUE(tool->GetHistory().empty());
}

TEST_F(AttachImageTest, ADragATurnAboutTheFirstAnchorAndTwoBackspacesReturnTheFirstPlacement) {
    UnitFace(true);
    Answer("square.png");
    CtfAttachImageToPatchTool* tool = StartTool();
    ASSERT_NE(tool->GetPreview(), nullptr);
    const CqvMatrix4 start = Placement(*tool);

    // Anchor 0 beside the centre, dragged by (26, -11) pixels: the plane follows.
    view->Press(104, 96);
    ASSERT_EQ(tool->GetAnchors().size(), 1u);
    view->Drag(125, 100);
    view->Drag(130, 85);
    view->Release(130, 85);
    EXPECT_EQ(tool->GetState(), 1);
    // The move is the difference between the points under the release and the press: 26 pixels are
    // 1.3 units and 11 pixels are 0.55. The detour over (125, 100) must not add to it, so a drag
    // counts from its start and not from step to step.
    ExpectNear(tool->GetPreview()->GetTransformParams().GetTranslation(), OnFace(130, 85) - OnFace(104, 96),
               1e-9);
    ExpectNear(tool->AnchorInWorld(0), OnFace(130, 85), 1e-9);
    const CqvMatrix4 moved = Placement(*tool);

    // Anchor 1 twenty pixels to the right, turned a quarter up and
    // stretched: anchor 0 stays, anchor 1 follows the cursor.
    view->Press(150, 85);
    ASSERT_EQ(tool->GetAnchors().size(), 2u);
    view->Drag(140, 72);
    view->Drag(130, 55);
    EXPECT_EQ(tool->GetState(), 1);
    ExpectNear(tool->AnchorInWorld(0), OnFace(130, 85), 1e-9);
    ExpectNear(tool->AnchorInWorld(1), OnFace(130, 55), 1e-9);
    const Vect scaling = tool->GetPreview()->GetTransformParams().GetScaling();
    // The second anchor was grabbed 20 pixels from the first and ends 30 pixels from it, so the
    // scale grows by 30 / 20 = 1.5. The change of direction, from right to up, goes into the
    // rotation.
    EXPECT_NEAR(scaling.x, 2.0 * 1.5, 1e-9);
    EXPECT_NEAR(scaling.y, 2.0 * 1.5, 1e-9);
    view->Release(130, 55);
    // The state rises to 2 on release, not on the press that set the second anchor. History then
    // holds three records: the activation and one for each finished anchor, which the Backspaces
    // below take off again.
    EXPECT_EQ(tool->GetState(), 2);
    EXPECT_EQ(tool->GetHistory().size(), 3u);

    view->Key(VK_BACK);
    EXPECT_EQ(tool->GetState(), 1);
    ExpectSameMatrix(Placement(*tool), moved, 1e-12);
    view->Key(VK_BACK);
    EXPECT_EQ(tool->GetState(), 0);
    EXPECT_TRUE(tool->GetAnchors().empty());
    ExpectSameMatrix(Placement(*tool), start, 1e-12);
    // The activation's record stays.
    view->Key(VK_BACK);
    EXPECT_EQ(tool->GetHistory().size(), 1u);
    ExpectSameMatrix(Placement(*tool), start, 1e-12);
}

TEST_F(AttachImageTest, AThirdClickResetsAndGrabbingAnAnchorAgainTakesItBack) {
    UnitFace(true);
    Answer("square.png");
    CtfAttachImageToPatchTool* tool = StartTool();
    ASSERT_NE(tool->GetPreview(), nullptr);
    const CqvMatrix4 start = Placement(*tool);
    view->Press(100, 100);
    view->Drag(120, 100);
    view->Release(120, 100);
    view->Press(100, 80);
    view->Drag(90, 70);
    view->Release(90, 70);
    ASSERT_EQ(tool->GetState(), 2);

    // Anchor 1 grabbed again: state 1 with both anchors, anchor 0 kept.
    const Vect first = tool->AnchorInWorld(0);
    // Pressed exactly where anchor 1 was let go, so the anchor is hit and no third click is seen.
    // The state drops back to 1 while the list keeps both anchors.
    view->Press(90, 70);
    EXPECT_EQ(tool->GetState(), 1);
    ASSERT_EQ(tool->GetAnchors().size(), 2u);
    ExpectNear(tool->AnchorInWorld(0), first, 1e-9);
    view->Release(90, 70);
    ASSERT_EQ(tool->GetState(), 2);

    // A click away from both anchors: back to the activation placement.
    view->Press(60, 140);
    view->Release(60, 140);
    EXPECT_EQ(tool->GetState(), 0);
    EXPECT_TRUE(tool->GetAnchors().empty());
    EXPECT_EQ(tool->GetHistory().size(), 1u);
    ExpectSameMatrix(Placement(*tool), start, 1e-12);
}

TEST_F(AttachImageTest, ZeroOrTwoSelectedFacesReturnToTheSelectionTool) {
    struct Case {
        const char* name;
        int faces;
    };
    CtfAttachImageToPatchTool* tool = nullptr;
    // Meshes of the first pass stay in the scene. That does no harm to the count: none of them has
    // a selected face in that pass, so the second has exactly the two it adds, three units apart.
    for (const Case& c : {Case{"no face", 0}, Case{"two faces", 2}}) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 2; ++i)
            UnitFace(i < c.faces, Vect(3.0 * i, 0.0, 0.0));
        Answer("square.png");
        asked = 0;
        const std::set<int> before = EntityIds();
        if (tool == nullptr)
            tool = StartTool();
        else
            controller.ActivateToolByClass(tool->GetClassName());
        // The browser is opened even though the face count is wrong; the return to the selection
        // tool comes after the file was chosen.
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(SelectionToolActive());
        EXPECT_EQ(tool->GetPreview(), nullptr);
        EXPECT_EQ(EntityIds(), before);
    }
}

TEST_F(AttachImageTest, CancelABrokenFileOrLeavingWithoutEnterLeaveTheDocumentAsItWas) {
    CsgMesh* mesh = UnitFace(true);
    const std::vector<Vect> uvs = CornerUVs(*mesh);
    const CqvCollection<int> ids = mesh->GetFace(0)->GetMaterialIds();
    const std::set<int> before = EntityIds();
    // An ASSERT inside the lambda ends the lambda only, not the test. Coordinates are compared
    // with tolerance 0.0, because a cancelled start must not even rewrite them with rounding.
    const auto unchanged = [&] {
        EXPECT_EQ(EntityIds(), before);
        const std::vector<Vect> now = CornerUVs(*mesh);
        ASSERT_EQ(now.size(), uvs.size());
        for (std::size_t i = 0; i < now.size(); ++i)
            ExpectNear(now[i], uvs[i], 0.0);
        EXPECT_EQ(mesh->GetFace(0)->GetMaterialIds().GetCount(), ids.GetCount());
        EXPECT_EQ(Actions().GetUndoCount(), 0);
    };
    CtfAttachImageToPatchTool* tool = nullptr;
    // The cast gives both elements one type, without which the list could not be deduced. Null
    // makes the browser answer Cancel, and the trace text below replaces it because a null string
    // cannot be printed.
    for (const char* answer : {static_cast<const char*>(nullptr), "broken.png"}) {
        SCOPED_TRACE(answer != nullptr ? answer : "cancel");
        Answer(answer);
        if (tool == nullptr) {
            tool = StartTool();
        } else {
            // After a failed answer the tool is still the active one, so it is left first to make
            // the next activation a real one.
            controller.ActivateToolByClass("CtfSelectionTool");
            controller.ActivateToolByClass(tool->GetClassName());
        }
        // The tool stays, without a preview.
        EXPECT_TRUE(controller.IsActiveTool(tool->GetClassName()));
        EXPECT_EQ(tool->GetPreview(), nullptr);
        unchanged();
    }
    // A preview with two anchors, then another tool: nothing stays behind.
    Answer("square.png");
    controller.ActivateToolByClass("CtfSelectionTool");
    controller.ActivateToolByClass(tool->GetClassName());
    ASSERT_NE(tool->GetPreview(), nullptr);
    view->Press(100, 100);
    view->Release(100, 100);
    view->Press(110, 100);
    view->Drag(100, 90);
    view->Release(100, 90);
    controller.ActivateToolByClass("CtfSelectionTool");
    EXPECT_EQ(tool->GetPreview(), nullptr);
    EXPECT_EQ(tool->GetMaterial(), nullptr);
    unchanged();
}

TEST_F(AttachImageTest, ARayAlongTheFacePlacesNothingAndATurnShorterThanAPixelChangesNothing) {
    // A face seen edge on: its plane holds the ray of the centre pixel.
    CsgMesh* wall = UnitFace(true);
    wall->GetTransformParams().SetRotation(Vect(0.0, 1.5707963267948966, 0.0));
    Answer("square.png");
    CtfAttachImageToPatchTool* tool = StartTool();
    ASSERT_NE(tool->GetPreview(), nullptr);
    const CqvMatrix4 start = Placement(*tool);
    view->Press(100, 100);
    EXPECT_TRUE(tool->GetAnchors().empty());
    // The press set no anchor, so the drag and the release that follow have nothing to move and
    // must not fail on the empty list.
    view->Drag(100, 100);
    view->Release(100, 100);
    EXPECT_EQ(tool->GetState(), 0);
    ExpectSameMatrix(Placement(*tool), start, 0.0);
    controller.ActivateToolByClass("CtfSelectionTool");

    // Flat again; the second anchor dragged onto the first.
    wall->GetTransformParams().SetRotation(Vect(0.0, 0.0, 0.0));
    controller.ActivateToolByClass("CtfAttachImageToPatchTool");
    ASSERT_NE(tool->GetPreview(), nullptr);
    view->Press(100, 100);
    view->Release(100, 100);
    view->Press(120, 100);
    const CqvMatrix4 placed = Placement(*tool);
    // The second anchor now lies on the first: the distance is zero, which gives neither a
    // direction nor a usable scale. The placement has to stay as it was, or a zero scale would
    // spoil the drags after it.
    view->Drag(100, 100);
    ExpectSameMatrix(Placement(*tool), placed, 0.0);
    view->Drag(120, 80);
    const Vect scaling = tool->GetPreview()->GetTransformParams().GetScaling();
    EXPECT_TRUE(std::isfinite(scaling.x) && scaling.x > 0.0);
    ExpectNear(tool->AnchorInWorld(1), OnFace(120, 80), 1e-9);
}

TEST_F(AttachImageTest, ThePreviewIsDrawnHalfTransparentAndAnchorsInTheHandleColour) {
    UnitFace(true);
    Answer("square.png");
    host.colours["TF-ActiveHandleColor"] = {0, 255, 0};
    CtfAttachImageToPatchTool* tool = StartTool();
    ASSERT_NE(tool->GetPreview(), nullptr);
    // Known values are set before drawing, because the preview changes alpha and the checks at the
    // end can prove a restore only against a fixed start.
    context.SetAlphaLevel(255);
    context.SetDrawingMode(1, false);
    Render(*tool);
    // Red at half strength over black; the image reaches 20 pixels around the
    // face's centre (two units), not beyond.
    const CqvColor inside = ReadPixel(100, 100);
    EXPECT_NEAR(inside.red, 128, 3);
    EXPECT_EQ(inside.green, 0);
    EXPECT_EQ(inside.blue, 0);
    // 18 pixels off the centre in both directions: outside the face, which ends after 10, but
    // still inside the image, which ends after 20.
    EXPECT_NEAR(ReadPixel(82, 118).red, 128, 3);
    EXPECT_EQ(ReadPixel(70, 100).red, 0);
    // The view's own settings come back.
    EXPECT_EQ(context.GetAlphaLevel(), 255);
    EXPECT_EQ(context.GetDrawingMode(), 1);

    // 50 pixels from the centre, well off the image, so green found here can come only from the
    // anchor and not from the preview.
    view->Press(150, 150);
    Render(*tool);
    // The anchor's circle, five pixels round it, in the handle colour.
    bool ring = false;
    // Scans a few columns in the rows five above and five below the centre, since the exact pixels
    // a circle covers depend on rasterisation. The dark centre checked afterwards shows a ring and
    // not a filled disc.
    for (int dx = -7; dx <= 7 && !ring; ++dx)
        ring = ReadPixel(150 + dx, 145).green > 200 || ReadPixel(150 + dx, 155).green > 200;
    EXPECT_TRUE(ring);
    EXPECT_LT(ReadPixel(150, 150).green, 100);
}

} // namespace
