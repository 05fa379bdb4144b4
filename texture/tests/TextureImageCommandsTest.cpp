// The texture image commands: resampling, quarter turns and mirrors of the
// image together with the texture coordinates of the material's faces,
// reloading, and the undo and redo of each through the action manager.
#include "TextureCommandFixtures.h"

#include "image/files/CqvJPGSaver.h"
#include "image/files/CqvPNGSaver.h"
#include "texture/CtxFlipTextureAction.h"
#include "texture/CtxReloadTextureAction.h"
#include "texture/CtxRotateTextureAction.h"
#include "texture/CtxScaleTextureAction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace {

namespace fs = std::filesystem;
using namespace txcmd;

// Reads the file in binary mode, so that no line ending is converted. A file that can't be opened
// gives an empty string, just like an empty file; a test comparing two reads should therefore know
// that the first wasn't empty.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A temporary folder that lasts as long as the object. If it can't be made, path stays empty,
// which the tests assert against before they use it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "texture-image-XXXXXX").string();
        // mkdtemp replaces the X's in place and so needs a writable buffer. The pattern is taken
        // as the path only after success, when it holds the real name.
        if (mkdtemp(pattern.data()) != nullptr)
            path = pattern;
    }
    ~ScratchFolder() {
        // With an empty path there is no folder of ours to remove.
        if (!path.empty())
            fs::remove_all(path);
    }
    fs::path path;
};

// --- Resampling.

struct ScaleCase {
    int width, height;
    float factor;
    // The expected sides: each is the old side times the factor, cut to a whole number and raised
    // to 1 if that gives 0.
    int newWidth, newHeight;
};

class ScaleSizes : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleSizes, SidesAreTruncatedAndNeverZero) {
    const ScaleCase c = GetParam();
    TextureDocument doc;
    std::unique_ptr<Image> source(Pattern(c.width, c.height));
    // ScaleImage returns a new image that the caller must free, or null if it refuses; the source
    // is left as it was.
    std::unique_ptr<Image> scaled(doc.kernel.ScaleImage(*source, c.factor));
    ASSERT_TRUE(scaled != nullptr);
    EXPECT_EQ(scaled->GetWidth(), c.newWidth);
    EXPECT_EQ(scaled->GetHeight(), c.newHeight);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaleSizes,
                         testing::Values(ScaleCase{256, 256, 0.5f, 128, 128}, ScaleCase{512, 256, 0.5f, 256, 128},
                                         ScaleCase{1, 1, 0.5f, 1, 1}, ScaleCase{50, 50, 0.01f, 1, 1},
                                         ScaleCase{50, 300, 0.01f, 1, 3}, ScaleCase{700, 3, 0.29f, 203, 1}, ScaleCase{3, 7, 2.0f, 6, 14}));

TEST(ScaleImage, WindowsAverageOnlyTheCoveredPixels) {
    TextureDocument doc;
    // 2 x 2 by one half: one pixel whose window is the whole image.
    std::unique_ptr<Image> black(Plain(2, 2, CqvColor(0, 0, 0)));
    // With no covered pixel there is nothing to divide by; the result is plain black.
    std::unique_ptr<Image> out(doc.kernel.ScaleImage(*black, 0.5f));
    ASSERT_TRUE(out != nullptr);
    EXPECT_TRUE(SameImage(out.get(), std::unique_ptr<Image>(Plain(1, 1, CqvColor(0, 0, 0))).get()));

    std::unique_ptr<Image> one(Plain(2, 2, CqvColor(0, 0, 0)));
    (*one)[1][0] = CqvColor(200, 100, 50);
    // One covered pixel among three black ones keeps its full colour. An average over all four
    // would give a red of 50 instead of 200.
    out.reset(doc.kernel.ScaleImage(*one, 0.5f));
    ASSERT_TRUE(out != nullptr);
    const CqvColor p = (*out)[0][0];
    EXPECT_EQ(p.red, 200);
    EXPECT_EQ(p.green, 100);
    EXPECT_EQ(p.blue, 50);

    // Covered pixels of two colours: their mean, truncated; black ones ignored.
    std::unique_ptr<Image> two(Plain(2, 2, CqvColor(0, 0, 0)));
    (*two)[0][0] = CqvColor(10, 20, 31);
    (*two)[1][1] = CqvColor(11, 40, 60);
    // Red is (10 + 11) / 2 = 10.5, cut to 10; green is (20 + 40) / 2 = 30; blue is (31 + 60) / 2 =
    // 45.5, cut to 45.
    out.reset(doc.kernel.ScaleImage(*two, 0.5f));
    ASSERT_TRUE(out != nullptr);
    EXPECT_EQ((*out)[0][0].red, 10);
    EXPECT_EQ((*out)[0][0].green, 30);
    EXPECT_EQ((*out)[0][0].blue, 45);
}

TEST(ScaleImage, TinyFactorGivesTheMeanOfTheWholeImageNotBlack) {
    TextureDocument doc;
    std::unique_ptr<Image> source(Plain(50, 50, CqvColor(0, 0, 0)));
    // Only row 25 is covered, with 25 pixels of red 100 and 25 of red 200. Their mean is 7500 / 50
    // = 150, and the window has to span the whole image to find them.
    for (int x = 0; x < 50; ++x)
        (*source)[25][x] = x % 2 == 0 ? CqvColor(100, 0, 0) : CqvColor(200, 0, 0);
    std::unique_ptr<Image> out(doc.kernel.ScaleImage(*source, 0.01f));
    ASSERT_TRUE(out != nullptr);
    ASSERT_EQ(out->GetWidth(), 1);
    EXPECT_EQ((*out)[0][0].red, 150);
}

TEST(ScaleImage, RefusesFactorsThatMakeNoImage) {
    TextureDocument doc;
    std::unique_ptr<Image> source(Pattern(8, 8));
    // Zero and negative factors, values that aren't finite, and one that is finite but would make
    // sides of 8,000,000,000 pixels, more than a 32-bit int can hold. The answer to each is null.
    for (float factor : {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(), 1e9f}) {
        std::unique_ptr<Image> out(doc.kernel.ScaleImage(*source, factor));
        EXPECT_TRUE(out == nullptr) << factor;
    }
    // An image without pixels is refused even with a good factor.
    Image empty;
    EXPECT_TRUE(std::unique_ptr<Image>(doc.kernel.ScaleImage(empty, 0.5f)) == nullptr);
}

// --- Turns and mirrors with the coordinates.

// The texel that a coordinate samples: column u * width, row (1 - v) * height
// from the top, as the texture is bound (v = 1 is the top row).
CqvColor Sample(const Image& image, double u, double v) {
    // The clamp takes u = 1 to the last column rather than one past it. floor comes before the
    // cast because a cast alone would round negative values towards zero.
    const int x = std::clamp(static_cast<int>(std::floor(u * image.GetWidth())), 0, image.GetWidth() - 1);
    // Rows count from the top and v from the bottom, hence 1 - v: with a height of 3, v = 1/6
    // gives 2.5 and so row 2, the bottom one.
    const int y = std::clamp(static_cast<int>(std::floor((1.0 - v) * image.GetHeight())), 0, image.GetHeight() - 1);
    return image[y][x];
}

// One kind of change. What choice means depends on rotate: for a turn true is left and false is
// right, for a mirror true swaps the rows and false the columns.
struct Turn {
    const char* name;
    bool rotate;
    bool choice;
};

// Runs the same tests for turns and mirrors. SetUp gives four faces known coordinates, Change
// applies the kind under test, and Coordinates with ExpectSameLook compare what the corners show
// before and after. Material and mesh belong to the fixture's doc and are set anew for each test.
class ImageAndCoordinates : public testing::TestWithParam<Turn> {
protected:
    void SetUp() override {
        // The sides differ, so a quarter turn that forgot to swap width and height would show.
        material = doc.AddTexturedMaterial(Pattern(4, 3));
        mesh = doc.AddMesh(MakeGrid(3, 2, true));
        doc.Assign(material, mesh, 0, 4);
        // Texel centres on every record of the material's faces.
        CqvEntityList<CqvFace>& faces = mesh->GetFaces();
        // Counts corners across all four faces, not per face, so that neighbouring corners get
        // different texels.
        int n = 0;
        for (int f = 0; f < 4; ++f) {
            CqvCollection<CqvHalfEdge*> loop;
            faces[f]->GetHalfEdges(loop);
            // Corner n takes column n % 4 and row n / 4 % 3 of the 4 x 3 texels: n = 5 gives u =
            // 1.5 / 4 = 0.375 and v = 1.5 / 3 = 0.5. Centres lie half a texel from the borders, so
            // a small rounding error after a turn can't move a sample into the next texel.
            for (int k = 0; k < loop.GetCount(); ++k, ++n)
                loop[k]->FindUV(0)->Set((n % 4 + 0.5) / 4, (n / 4 % 3 + 0.5) / 3, 0.5);
        }
    }
    // Takes only the kind from the parameter; the direction is the caller's, so one test can go
    // both ways.
    void Change(bool choice) {
        const Turn t = GetParam();
        if (t.rotate)
            doc.kernel.RotateTexture(material, choice);
        else
            doc.kernel.FlipTexture(material, choice);
    }
    // Every corner of the material's faces samples the same colour now as
    // it did in the first image with the first coordinates.
    void ExpectSameLook(const Image& before, const std::vector<CqvVect3<double>>& coordinates) {
        const Image* now = TextureDocument::TextureOf(material)->GetHeldImage();
        ASSERT_NE(now, nullptr);
        std::vector<CqvVect3<double>> after = Coordinates();
        // Corners are matched by index, so both lists must come from Coordinates, and the sizes
        // must agree before the loop reads them.
        ASSERT_EQ(after.size(), coordinates.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            const CqvColor a = Sample(before, coordinates[i].x, coordinates[i].y);
            const CqvColor b = Sample(*now, after[i].x, after[i].y);
            EXPECT_TRUE(a.red == b.red && a.green == b.green && a.blue == b.blue) << "corner " << i;
        }
    }
    // Walks the faces and their half-edges in the same order as SetUp; ExpectSameLook relies on
    // that order staying the same between two calls.
    std::vector<CqvVect3<double>> Coordinates() {
        std::vector<CqvVect3<double>> out;
        for (int f = 0; f < 4; ++f) {
            CqvCollection<CqvHalfEdge*> loop;
            mesh->GetFaces()[f]->GetHalfEdges(loop);
            for (int k = 0; k < loop.GetCount(); ++k) {
                CqvVect3<double> c;
                loop[k]->GetUVCoords(0, c);
                out.push_back(c);
            }
        }
        return out;
    }

    TextureDocument doc;
    CsgTexturableColorMaterial* material = nullptr;
    CsgMesh* mesh = nullptr;
};

TEST_P(ImageAndCoordinates, FacesKeepTheirLookAndUndoRestoresBoth) {
    // Both directions are tried whatever the parameter's own choice. The second round starts from
    // the redone result of the first, so the image, coordinates and state to compare with are
    // taken afresh inside the loop.
    for (bool choice : {false, true}) {
        // A copy, since the command replaces the image that the texture holds.
        const Image first(*TextureDocument::TextureOf(material)->GetHeldImage());
        const std::vector<CqvVect3<double>> coordinates = Coordinates();
        const std::string state = State(*mesh);
        // Made inside the loop, so its count starts again at zero for each direction.
        TextureChangedCounter changed;

        Change(choice);
        const Image* turned = TextureDocument::TextureOf(material)->GetHeldImage();
        ASSERT_NE(turned, nullptr);
        if (GetParam().rotate) {
            EXPECT_EQ(turned->GetWidth(), first.GetHeight());
            EXPECT_EQ(turned->GetHeight(), first.GetWidth());
        }
        // Without this, a command that did nothing to image and coordinates would pass the look
        // test below.
        EXPECT_FALSE(turned->Equals(first));
        ExpectSameLook(first, coordinates);
        EXPECT_TRUE(material->NeedsRebuild());
        // Copied before the undo, because the pointer refers to an image that the undo takes away
        // from the texture.
        const Image done(*turned);
        const std::string doneState = State(*mesh);

        doc.Undo();
        EXPECT_TRUE(SameImage(TextureDocument::TextureOf(material)->GetHeldImage(), &first));
        EXPECT_TRUE(NearState(State(*mesh), state)) << State(*mesh) << state;
        doc.Redo();
        EXPECT_TRUE(SameImage(TextureDocument::TextureOf(material)->GetHeldImage(), &done));
        EXPECT_TRUE(NearState(State(*mesh), doneState));
        EXPECT_EQ(changed.count, 3) << "one notice for each of do, undo and redo";
    }
}

TEST_P(ImageAndCoordinates, InverseChangesRestoreImageAndCoordinates) {
    const Image first(*TextureDocument::TextureOf(material)->GetHeldImage());
    const std::string state = State(*mesh);
    const Turn t = GetParam();
    // A turn left then right, or the same mirror twice.
    Change(t.choice);
    // A turn is undone by the opposite choice, while a mirror is its own inverse and so repeats
    // the same one.
    Change(t.rotate ? !t.choice : t.choice);
    EXPECT_TRUE(SameImage(TextureDocument::TextureOf(material)->GetHeldImage(), &first));
    EXPECT_TRUE(NearState(State(*mesh), state)) << State(*mesh) << state;
    if (t.rotate) {
        // Four quarter turns in the same direction make a full circle, for the image as well as
        // for the coordinates.
        for (int i = 0; i < 4; ++i)
            Change(t.choice);
        EXPECT_TRUE(SameImage(TextureDocument::TextureOf(material)->GetHeldImage(), &first));
        EXPECT_TRUE(NearState(State(*mesh), state)) << State(*mesh) << state;
    }
}

// The parameter's name becomes part of the test's name, so each must be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(Kinds, ImageAndCoordinates,
                         testing::Values(Turn{"RotateLeft", true, true}, Turn{"RotateRight", true, false},
                                         Turn{"FlipRows", false, true}, Turn{"FlipColumns", false, false}),
                         [](const testing::TestParamInfo<Turn>& info) { return info.param.name; });

TEST(ImageTurns, PixelsMoveAsTheTurnAndMirrorSay) {
    TextureDocument doc;
    // a b c
    // d e f
    std::unique_ptr<Image> source(Pattern(3, 2));
    const Image& s = *source;
    std::unique_ptr<Image> left(doc.kernel.RotateImage(s, true));
    std::unique_ptr<Image> right(doc.kernel.RotateImage(s, false));
    std::unique_ptr<Image> rows(doc.kernel.FlipImage(s, true));
    std::unique_ptr<Image> columns(doc.kernel.FlipImage(s, false));
    // Checked before the pixels are read, as each of the four calls may return null.
    ASSERT_TRUE(left && right && rows && columns);
    const auto same = [](const CqvColor& a, const CqvColor& b) {
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    };
    // Left (counter-clockwise): the right column becomes the top row.
    EXPECT_TRUE(same((*left)[0][0], s[0][2]));
    // The 3 x 2 source becomes 2 wide and 3 high: the rows are c f, then b e, then a d.
    EXPECT_TRUE(same((*left)[0][1], s[1][2]));
    EXPECT_TRUE(same((*left)[2][0], s[0][0]));
    // Right (clockwise): the left column becomes the top row, read upwards.
    EXPECT_TRUE(same((*right)[0][0], s[1][0]));
    // Here the rows are d a, then e b, then f c.
    EXPECT_TRUE(same((*right)[0][1], s[0][0]));
    // Mirrored rows swap top and bottom, so the b at the top gives way to e; mirrored columns swap
    // left and right, so f comes to the place of d.
    EXPECT_TRUE(same((*rows)[0][1], s[1][1]));
    EXPECT_TRUE(same((*columns)[1][0], s[1][2]));
}

// The coordinates still turn when the texture has no image, and turn back.
TEST(ImageTurns, TextureWithoutImageStillTurnsTheCoordinates) {
    TextureDocument doc;
    // A file texture that exists but holds no image, unlike a material without any texture, which
    // the commands leave alone.
    auto* material = doc.AddTexturedMaterial(nullptr);
    CsgMesh* mesh = doc.AddMesh(MakeGrid(2, 1, true));
    doc.Assign(material, mesh, 0, 2);
    const std::string state = State(*mesh);
    doc.kernel.RotateTexture(material, true);
    EXPECT_NE(State(*mesh), state);
    // The turn doesn't make up an image where there was none.
    EXPECT_EQ(TextureDocument::TextureOf(material)->GetHeldImage(), nullptr);
    doc.Undo();
    EXPECT_TRUE(NearState(State(*mesh), state)) << State(*mesh) << state;
}

// --- Reload and resize through the actions.

TEST(ImageActions, ResizeHalvesAndUndoRedoSwapTheImages) {
    TextureDocument doc;
    auto* big = doc.AddTexturedMaterial(Pattern(512, 256), "Big");
    auto* tiny = doc.AddTexturedMaterial(Pattern(1, 1), "Tiny");
    // Copies of the first and the halved image are kept, as the texture's own pointer changes with
    // each undo and redo.
    const Image first(*TextureDocument::TextureOf(big)->GetHeldImage());
    TextureChangedCounter changed;

    doc.kernel.ScaleTexture(0.5f, big);
    const Image* half = TextureDocument::TextureOf(big)->GetHeldImage();
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->GetWidth(), 256);
    EXPECT_EQ(half->GetHeight(), 128);
    const Image done(*half);
    doc.Undo();
    EXPECT_TRUE(SameImage(TextureDocument::TextureOf(big)->GetHeldImage(), &first));
    doc.Redo();
    EXPECT_TRUE(SameImage(TextureDocument::TextureOf(big)->GetHeldImage(), &done));
    // One notice each for the resize, the undo and the redo; checked before the second material is
    // resized, which would add to the count.
    EXPECT_EQ(changed.count, 3);

    doc.kernel.ScaleTexture(0.5f, tiny);
    // Half of 1 is cut to 0 and raised to 1, so the smallest image keeps its size instead of
    // vanishing.
    EXPECT_EQ(TextureDocument::TextureOf(tiny)->GetHeldImage()->GetWidth(), 1);
    EXPECT_EQ(TextureDocument::TextureOf(tiny)->GetHeldImage()->GetHeight(), 1);
}

TEST(ImageActions, ResizeAllTexturesIsOneUndoStep) {
    TextureDocument doc;
    // With no texture in the document there is nothing to resize, and no empty step may land in
    // the undo history.
    doc.kernel.ResizeAllTextures(0.5f);
    EXPECT_EQ(doc.Actions().GetUndoCount(), 0);

    auto* a = doc.AddTexturedMaterial(Pattern(8, 8), "A");
    auto* b = doc.AddTexturedMaterial(Pattern(4, 2), "B");
    // A material without a texture stands among the others, to show that the command passes over
    // it.
    auto* plain = new CsgTexturableColorMaterial;
    doc.kernel.InsertEntity(plain, false, false, -1);
    doc.kernel.ResizeAllTextures(0.5f);
    EXPECT_EQ(TextureDocument::TextureOf(a)->GetHeldImage()->GetWidth(), 4);
    EXPECT_EQ(TextureDocument::TextureOf(b)->GetHeldImage()->GetWidth(), 2);
    std::vector<CqvString> labels;
    // Only the latest label is asked for.
    doc.Actions().ListUndoLabels(labels, 1);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(std::string(labels[0].ToCharString()), "Resize All Textures");
    // A single undo brings back both images, 8 and 4 wide, so the two resizes share one step.
    doc.Undo();
    EXPECT_EQ(TextureDocument::TextureOf(a)->GetHeldImage()->GetWidth(), 8);
    EXPECT_EQ(TextureDocument::TextureOf(b)->GetHeldImage()->GetWidth(), 4);
}

TEST(ImageActions, ReloadReadsTheFileAndAMissingFileChangesNothing) {
    ScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    TextureDocument doc;
    auto* material = doc.AddTexturedMaterial(Pattern(4, 4));
    CsgFileTexture* texture = TextureDocument::TextureOf(material);
    const Image first(*texture->GetHeldImage());
    TextureChangedCounter changed;

    // The path names a file that doesn't exist, while the texture still holds its first image.
    texture->SetPath(CqvString((folder.path / "missing.png").string()));
    doc.kernel.ReloadTexture(material);
    EXPECT_TRUE(SameImage(texture->GetHeldImage(), &first));
    EXPECT_EQ(changed.count, 0);
    // Undo and redo after the failed reload must neither change the image nor send a notice.
    doc.Undo();
    doc.Redo();
    EXPECT_TRUE(SameImage(texture->GetHeldImage(), &first));
    EXPECT_EQ(changed.count, 0);

    const fs::path file = folder.path / "other.png";
    // The size differs from the 4 x 4 image in memory, so the two can't be confused.
    std::unique_ptr<Image> other(Plain(3, 5, CqvColor(9, 8, 7)));
    ASSERT_TRUE(CqvPNGSaver().Save(*other, CqvString(file.string())));
    texture->SetPath(CqvString(file.string()));
    doc.kernel.ReloadTexture(material);
    EXPECT_TRUE(SameImage(texture->GetHeldImage(), other.get()));
    doc.Undo();
    EXPECT_TRUE(SameImage(texture->GetHeldImage(), &first));
    doc.Redo();
    EXPECT_TRUE(SameImage(texture->GetHeldImage(), other.get()));
    // All three come from the second reload with its undo and redo; the failed one added none.
    EXPECT_EQ(changed.count, 3);
}

// The user's route through an outside editor: the image written to the
// document's file, changed there, read back; undo gives back the image and
// the file's content, redo the edited ones. Also when the image was let go
// of before the edit (as a save of the document or a closed view does), so
// that only what the texture kept still shows the first picture.
TEST(ImageActions, UndoingAReloadAfterAnOutsideEditGivesBackImageAndFile) {
    for (const bool freed : {false, true}) {
        SCOPED_TRACE(freed ? "image freed before the edit" : "image held");
        TextureDocument doc;
        auto* material = doc.AddTexturedMaterial(Pattern(4, 4));
        CsgFileTexture* texture = TextureDocument::TextureOf(material);
        const Image first(*texture->GetHeldImage());
        ASSERT_TRUE(doc.kernel.SaveTextureImage(material));
        // The save has put the texture on a file of the document's own, the kind that undo and
        // redo are seen to rewrite below.
        ASSERT_TRUE(doc.kernel.IsDocumentTextureFile(*texture));
        const std::string file = texture->GetPath().ToCharString();
        // Kept as bytes, so that the end of the test can compare the file itself and not only the
        // picture read from it.
        const std::string firstBytes = Bytes(file);
        if (freed)
            texture->FreeImage();
        std::unique_ptr<Image> edited(Plain(3, 5, CqvColor(9, 8, 7)));
        // Written straight to the file, past the kernel, as an outside editor would do. The
        // texture isn't told.
        ASSERT_TRUE(CqvPNGSaver().Save(*edited, texture->GetPath()));

        doc.kernel.ReloadTexture(material);
        EXPECT_TRUE(SameImage(texture->GetHeldImage(), edited.get()));
        doc.Undo();
        EXPECT_TRUE(SameImage(texture->GetHeldImage(), &first));
        // Letting go of the held image makes the next GetImage read the file, so the check looks
        // at the disk and not at memory.
        texture->FreeImage();
        EXPECT_TRUE(SameImage(texture->GetImage(), &first)) << "the file holds the image again";
        doc.Redo();
        EXPECT_TRUE(SameImage(texture->GetHeldImage(), edited.get()));
        texture->FreeImage();
        EXPECT_TRUE(SameImage(texture->GetImage(), edited.get()));
        // The redo has put the edited content into the file, so the undo that follows has
        // something to bring back.
        EXPECT_NE(Bytes(file), firstBytes);
        doc.Undo();
        EXPECT_EQ(Bytes(file), firstBytes);
    }
}

TEST(ImageActions, MaterialsWithoutAFileTextureAreLeftAlone) {
    TextureDocument doc;
    auto* plain = new CsgTexturableColorMaterial;
    doc.kernel.InsertEntity(plain, false, false, -1);
    doc.kernel.ReloadTexture(plain);
    doc.kernel.ScaleTexture(0.5f, plain);
    doc.kernel.RotateTexture(plain, true);
    doc.kernel.FlipTexture(plain, true);
    doc.kernel.RotateTexture(nullptr, true);
    // None of the calls, the one with a null material included, leaves a step to undo.
    EXPECT_EQ(doc.Actions().GetUndoCount(), 0);
    EXPECT_FALSE(plain->NeedsRebuild());
}

TEST(ImageActions, LabelsNameTheChange) {
    TextureDocument doc;
    auto* material = doc.AddTexturedMaterial(Pattern(2, 2));
    // The actions are built directly and never run, so a label must be ready before the change is
    // done.
    EXPECT_EQ(std::string(CtxReloadTextureAction(material).Label().ToCharString()), "Reload Texture");
    EXPECT_EQ(std::string(CtxScaleTextureAction(0.5f, material).Label().ToCharString()), "Resize Texture");
    EXPECT_EQ(std::string(CtxRotateTextureAction(material, 1).Label().ToCharString()),
              "Rotate Texture 90 degrees");
    EXPECT_EQ(std::string(CtxFlipTextureAction(material, 1).Label().ToCharString()), "Flip Texture");
}

// A texture read from the user's own JPEG: the image turns in memory, the
// file is never written over.
TEST(ImageActions, AUsersJpegStaysByteIdenticalThroughRotateUndoRedo) {
    ScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const fs::path file = folder.path / "photo.jpg";
    std::unique_ptr<Image> photo(Pattern(16, 8));
    ASSERT_TRUE(CqvJPGSaver().Save(*photo, CqvString(file.string())));
    const std::string bytes = Bytes(file);
    ASSERT_FALSE(bytes.empty());

    TextureDocument doc;
    // Built with nothing but a path, so that its image has to come from the user's file.
    auto* texture = new CsgFileTexture;
    texture->SetPath(CqvString(file.string()));
    doc.kernel.InsertEntity(texture, false, false, -1);
    auto* material = new CsgTexturableColorMaterial;
    material->SetTexture(texture);
    doc.kernel.InsertEntity(material, false, false, -1);
    // GetImage loads the file here; GetHeldImage, used further down, looks only at what is already
    // in memory.
    ASSERT_NE(texture->GetImage(), nullptr);
    EXPECT_FALSE(doc.kernel.IsDocumentTextureFile(*texture));

    doc.kernel.RotateTexture(material, true);
    ASSERT_NE(texture->GetHeldImage(), nullptr);
    // The photo is 16 x 8, so a width of 8 shows that the turn took place.
    EXPECT_EQ(texture->GetHeldImage()->GetWidth(), 8);
    // The turned image exists in memory only, and the texture knows that its file is behind.
    EXPECT_TRUE(texture->IsImageNewerThanFile());
    EXPECT_EQ(Bytes(file), bytes);
    doc.Undo();
    EXPECT_EQ(Bytes(file), bytes);
    doc.Redo();
    EXPECT_EQ(Bytes(file), bytes);
    // Resizing and mirroring follow the same rule as the turn: the image changes and the file
    // doesn't.
    doc.kernel.ScaleTexture(0.5f, material);
    doc.kernel.FlipTexture(material, false);
    EXPECT_EQ(Bytes(file), bytes);
    // The folder still has one entry, photo.jpg, so no changed copy was written beside it either.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1);
}

} // namespace
