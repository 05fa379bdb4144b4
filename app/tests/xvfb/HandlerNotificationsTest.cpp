// What the command handler does with the notices it subscribes to: a changed
// texture file that a material uses asks whether to reload it (Yes reloads
// and stops watching, any other answer watches on), a changed texture is sent
// to the graphics card again, and shown or hidden objects redraw the views.
#include "ShellTestSupport.h"

#include "app/kernels/CqvFileUpdatedNotifier.h"
#include "kernel/data/CqvPublisher.h"
#include "platform/gfx/CpfWindowSurface.h"
#include "platform/qt/CpfQtBackend.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/graph/CsgShowHideTransformedNotifier.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/kernel/CtxTextureChangedNotifier.h"

#include <map>

using namespace shelltest;

namespace {

// The tests publish notices directly instead of waiting for the file watcher, and tell a reload
// from no reload by the red value of the texture's first pixel: the file holds one red, the image
// in memory another.
class HandlerNotificationsTest : public ShellTest {
protected:
    // A material textured with a 4 x 2 image of that red, its file saved.
    CsgTexturableColorMaterial* TexturedMaterial(const char* name, unsigned char red) {
        // The texture goes into the kernel before the material that refers to it. Both are handed
        // to the kernel and not deleted by the tests.
        auto* texture = new CsgFileTexture;
        auto* image = new CsgFileTexture::Image(4, 2, true);
        *image = CqvColor(red, 20, 30);
        texture->SetImage(image);
        Doc().GetKernel().InsertEntity(texture, false, false, -1);
        auto* material = new CsgTexturableColorMaterial;
        material->SetTexture(texture);
        Doc().GetKernel().InsertEntity(material, false, false, -1);
        // The name has to be set before the image is saved, since the file is named after the
        // material: Wall_TX becomes Wall_TX.png.
        material->SetName(CqvString(name));
        EXPECT_TRUE(Doc().GetKernel().SaveTextureImage(material));
        return material;
    }
    // Null when the material's texture is not a file texture; the tests use the result directly,
    // so they call this only with materials from TexturedMaterial.
    static CsgFileTexture* TextureOf(CsgTexturableColorMaterial* material) {
        return dynamic_cast<CsgFileTexture*>(material->GetTexturableColor().GetTexture());
    }
    CqvString PathOf(CsgTexturableColorMaterial* material) {
        return Doc().GetKernel().GetTextureFilePath(material);
    }
    // No image counts as red 0, a value that no test uses, so a lost image fails the comparison.
    // One pixel is enough because the images are filled with a single colour.
    static unsigned char RedOf(CsgFileTexture* texture) {
        CsgFileTexture::Image* image = texture->GetImage();
        return image != nullptr ? (*image)[0][0].red : 0;
    }
};

TEST_F(HandlerNotificationsTest, AChangedTextureFileAsksToReloadIt) {
    ASSERT_TRUE(Start());
    CsgTexturableColorMaterial* material = TexturedMaterial("Wall_TX", 200);
    const CqvString path = PathOf(material);
    // The notice and the watcher are both keyed by this path, so the cases mean nothing without
    // one.
    ASSERT_FALSE(path.IsEmpty());
    CqvFileWatcher& watcher = Frame().GetFileWatcher();
    // The answers are button codes: 3 is Yes and 4 is No. Without an answer queued, the prompter
    // acts as if it had been closed.
    struct Case {
        const char* name;
        std::optional<int> answer; // none: the prompter is closed
        bool reloaded;
    } cases[] = {{"Yes", 3, true}, {"No", 4, false}, {"closed", std::nullopt, false}};
    // One material serves all three cases, so each round sets up the image, the watch and the
    // prompter again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The texture in memory differs from its file, which is being watched.
        auto* edited = new CsgFileTexture::Image(4, 2, true);
        *edited = CqvColor(10, 20, 30);
        TextureOf(material)->SetImage(edited);
        // Needed in every round, since the Yes case ends with the file no longer watched.
        watcher.Watch(path, true);
        prompter.texts.clear();
        prompter.answers.clear();
        if (c.answer)
            prompter.answers.push_back(*c.answer);

        // The notice carries two files, and the first belongs to no material. A single question is
        // expected, and it names the file without its folder.
        CqvFileUpdatedNotifier files;
        files.AddFile(CqvString((home + "/unrelated.png").c_str()));
        files.AddFile(path);
        CqvPublisher::Publish(files);

        EXPECT_EQ(prompter.texts,
                  (std::vector<std::string>{
                      "Image file has changed on disk. Do you want to reload it ? \n Wall_TX.png"}));
        // The expected list takes its length from the recorded one, so this checks only that each
        // question used button set 2; the number of questions is fixed by the texts above.
        EXPECT_EQ(prompter.sets, std::vector<int>(prompter.sets.size(), 2));
        // After Yes the red is 200 again, read from the file; otherwise it is still the 10 put in
        // memory at the start of the round.
        EXPECT_EQ(RedOf(TextureOf(material)), c.reloaded ? 200 : 10);
        EXPECT_EQ(watcher.IsWatched(path), !c.reloaded);
    }
}

TEST_F(HandlerNotificationsTest, ARememberedAnswerSkipsTheQuestion) {
    ASSERT_TRUE(Start());
    // Answers Yes with "Do not ask again" ticked: a question with a prompt id
    // shows once, then its answer stands for it.
    struct Remembering : RecordingPrompter {
        int Prompt(const CqvString& text, int buttonSet, int promptId) override {
            // Each request is noted before the memory is consulted, so ids also counts the
            // questions that are never shown, while texts grows only in the base class.
            ids.push_back(promptId);
            // A prompt id of -1 marks a question that is not to be remembered; it goes to the base
            // class each time.
            if (promptId != -1 && remembered.count(promptId) != 0)
                return remembered[promptId];
            const int answer = RecordingPrompter::Prompt(text, buttonSet, promptId);
            if (promptId != -1)
                remembered[promptId] = answer;
            return answer;
        }
        std::vector<int> ids;
        std::map<int, int> remembered;
    } remembering;
    // Just one answer is queued for two rounds, so the second Yes has to come from memory.
    remembering.answers.push_back(3);
    // The program now points at a local object, so the fixture's prompter must be put back before
    // the test returns. Only non-fatal checks stand in between, since a fatal one would skip that
    // step.
    CqvMessagePrompter::SetInstance(&remembering);
    CsgTexturableColorMaterial* material = TexturedMaterial("Door_TX", 150);
    const CqvString path = PathOf(material);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto* edited = new CsgFileTexture::Image(4, 2, true);
        *edited = CqvColor(10, 20, 30);
        // The red goes back to 10 in each round, so 150 afterwards proves a reload in that round,
        // including the one without a question.
        TextureOf(material)->SetImage(edited);
        CqvFileUpdatedNotifier files;
        files.AddFile(path);
        CqvPublisher::Publish(files);
        EXPECT_EQ(RedOf(TextureOf(material)), 150);
    }
    EXPECT_EQ(remembering.texts.size(), 1u);
    // Both rounds asked with the same prompt id, yet only one text was shown: the id is what ties
    // the second request to the first answer.
    EXPECT_EQ(remembering.ids, (std::vector<int>{8000064, 8000064}));
    CqvMessagePrompter::SetInstance(&prompter);
}

TEST_F(HandlerNotificationsTest, FilesNoMaterialUsesAskNothing) {
    ASSERT_TRUE(Start());
    TexturedMaterial("Roof_TX", 120);
    CqvFileUpdatedNotifier files;
    // This file has the material's file name but lies in another folder, so a match by name alone
    // would wrongly ask. Neither file needs to exist, as only the paths are compared.
    files.AddFile(CqvString((home + "/Roof_TX.png").c_str()));
    files.AddFile(CqvString((home + "/elsewhere/other.png").c_str()));
    CqvPublisher::Publish(files);
    EXPECT_TRUE(prompter.texts.empty());
}

TEST_F(HandlerNotificationsTest, AChangedTextureGoesToTheCardAgainAndViewsRedraw) {
    ASSERT_TRUE(Start());
    CsgTexturableColorMaterial* material = TexturedMaterial("Floor_TX", 90);
    CsgFileTexture* texture = TextureOf(material);
    // Four views: the active one repaints at once, the others wait for their paint.
    ASSERT_TRUE(Frame().OnCmdMsg(CtkSplitFrame::kToggleSingleViewCommand));
    // Lets the new views be laid out and painted before the paint counts and update regions are
    // read.
    QApplication::processEvents();
    CtfView* active = Frame().Get3DView(0);
    ASSERT_EQ(Frame().GetActive3DView(), active);
    CpfWnd* other = Frame().Get3DView(1)->GetWnd();
    ASSERT_NE(other, nullptr);

    // The upload flag is cleared and the other view's pending paint is carried out first, so
    // whatever is set afterwards comes from the notice.
    texture->SetNeedsUpload(false);
    CpfWindowSurface::UpdateWindow(other);
    ASSERT_TRUE(CpfWindowSurface::GetUpdateRegion(other).isEmpty());
    int paints = active->GetPaintCount();
    CtxTextureChangedNotifier changed(texture);
    // No events are processed between this and the checks: the active view must have painted
    // within the call, while the other view only holds a region still to be painted.
    CqvPublisher::Publish(changed);
    EXPECT_TRUE(texture->NeedsUpload());
    EXPECT_GT(active->GetPaintCount(), paints);
    EXPECT_FALSE(CpfWindowSurface::GetUpdateRegion(other).isEmpty());

    // The first notice left this view waiting for a paint. It is flushed again, or the second
    // notice would pass on the first one's leftovers.
    CpfWindowSurface::UpdateWindow(other);
    ASSERT_TRUE(CpfWindowSurface::GetUpdateRegion(other).isEmpty());
    paints = active->GetPaintCount();
    CsgShowHideTransformedNotifier shown;
    CqvPublisher::Publish(shown);
    EXPECT_GT(active->GetPaintCount(), paints);
    EXPECT_FALSE(CpfWindowSurface::GetUpdateRegion(other).isEmpty());
}

TEST_F(HandlerNotificationsTest, RefreshingTexturedViewsPurgesUnusedMaterialsAndRedrawsOnlyOnChange) {
    ASSERT_TRUE(Start());
    CsgTexturableColorMaterial* material = TexturedMaterial("Unused_TX", 60);
    // The material is applied to no object and will be purged, so its id is kept and the pointer
    // is not used after the refresh.
    const std::int32_t id = material->GetId();
    CsgDrawContext* context = Frame().GetActive3DView()->GetDrawContext();
    ASSERT_NE(context, nullptr);

    context->SetRedrawNeeded(false);
    Frame().RefreshTexturedViews();
    // The qualified call goes straight to the lookup of CsgKernel rather than through an override
    // in the document's kernel.
    EXPECT_EQ(Doc().GetKernel().CsgKernel::FindEntity(id), nullptr);
    EXPECT_TRUE(context->IsRedrawNeeded());
    // A count of 0 means that each wait cursor put up during the refresh was taken down again.
    EXPECT_EQ(CpfQtBackend::GetInstance().GetWaitCursorCount(), 0);

    // Nothing left to purge: no redraw is asked for.
    context->SetRedrawNeeded(false);
    // The purge above removed the only material that the test added, so this second pass finds no
    // change and must leave the cleared flag alone.
    Frame().UpdateSceneMaterials();
    EXPECT_FALSE(context->IsRedrawNeeded());
}

} // namespace
