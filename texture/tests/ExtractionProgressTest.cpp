/*
 * Checks how the extractor and the unfolder report progress and take a cancel, through a
 * subscriber that hears the notifiers both send. A notifier of kind 0 is a question, which the
 * listener may answer by overwriting the kind; other kinds are recorded with their step counts.
 * The first tests drive Step and ContinueOrCancel directly, the later ones run a minimisation or
 * an extraction and look at the return value, the samples taken and the image. A listener counts
 * queries from its construction, so the place where a test creates it matters.
 */
#include "texture/CqvTextureExtractorCB.h"
#include "texture/CqvTxEnergyUnfolderCB.h"

#include "PatchFixtures.h"
#include "kernel/data/CqvSubscriber.h"
#include "scene/kernel/CtxFaceExtractedNotifier.h"
#include "texture/CqvTxUVPatch.h"
#include "texture/tests/ExtractorFakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using txtest::FakeFace;
using txtest::FakeShot;

// Records the progress notifiers and answers the n-th query with a kind of
// its choice.
class Listener : public CqvSubscriber {
public:
    Listener() { Subscribe(CtxFaceExtractedNotifier::kClassId, CtxFaceExtractedNotifier::kSubId); }
    void Notify(CqvNotifier& notifier) override {
        auto& n = static_cast<CtxFaceExtractedNotifier&>(notifier);
        if (n.m_kind == 0) {
            ++queries;
            // The count is raised first, so answerAt = 1 answers the first query and 0 answers
            // none. The reply travels back in the notifier itself.
            if (queries == answerAt)
                n.m_kind = answer;
        } else {
            kinds.push_back(n.m_kind);
            steps.push_back(n.m_stepCount);
        }
        EXPECT_EQ(n.m_patchCount, CtxFaceExtractedNotifier::kUnset);
        EXPECT_EQ(n.m_text, CqvString("k_TxIllegalValue"));
    }
    int queries = 0;
    int answerAt = 0;
    int answer = 8;
    std::vector<int> kinds, steps;
};

TEST(ExtractionProgress, StepNotifiersEveryInterval) {
    // publishingCalls counts calls from 1: with interval 3 and 11 calls, calls 3, 6 and 9 publish,
    // and the counter is left at 11 % 3 = 2.
    struct Case {
        int interval, calls;
        std::vector<int> steps;
        std::vector<int> publishingCalls;
    } cases[] = {{1, 3, {1, 1, 1}, {1, 2, 3}}, {3, 11, {3, 3, 3}, {3, 6, 9}}, {5, 4, {}, {}}};
    for (const Case& c : cases) {
        Listener listener;
        CqvTextureExtractorCB extractor;
        extractor.stepInterval = c.interval;
        txtest::Mesh m;
        txtest::Grid(m, 1, 1, 1.0, true);
        CqvTxUVPatch patch(&m.mesh);
        CqvTxEnergyUnfolderCB unfolder(&patch);
        unfolder.stepInterval = c.interval;
        std::vector<int> publishing;
        for (int call = 1; call <= c.calls; ++call) {
            const std::size_t before = listener.steps.size();
            extractor.Step();
            if (listener.steps.size() != before)
                publishing.push_back(call);
        }
        EXPECT_EQ(publishing, c.publishingCalls) << c.interval;
        EXPECT_EQ(listener.steps, c.steps) << c.interval;
        EXPECT_EQ(listener.kinds, std::vector<int>(c.steps.size(), 6));
        EXPECT_EQ(extractor.stepCounter, c.calls % c.interval);
        listener.steps.clear();
        for (int i = 0; i < c.calls; ++i)
            unfolder.Step();
        EXPECT_EQ(listener.steps, c.steps) << c.interval;
    }
}

TEST(ExtractionProgress, OnlyAnAnswerOfEightCancels) {
    CqvTextureExtractorCB extractor;
    txtest::Mesh m;
    txtest::Grid(m, 1, 1, 1.0, true);
    CqvTxUVPatch patch(&m.mesh);
    CqvTxEnergyUnfolderCB unfolder(&patch);
    // Nobody listening: the loops go on.
    EXPECT_TRUE(extractor.ContinueOrCancel());
    EXPECT_TRUE(unfolder.ContinueOrCancel());
    Listener listener;
    // The listener's count runs on across both objects: query 1 is answered 7 and goes on, 2 and 3
    // are answered 8 and cancel, and 4 gets no answer, so a cancel does not stick to the unfolder.
    listener.answerAt = 1;
    listener.answer = 7;
    EXPECT_TRUE(extractor.ContinueOrCancel());
    listener.answerAt = 2;
    listener.answer = 8;
    EXPECT_FALSE(extractor.ContinueOrCancel());
    listener.answerAt = 3;
    EXPECT_FALSE(unfolder.ContinueOrCancel());
    EXPECT_TRUE(unfolder.ContinueOrCancel());
}

TEST(ExtractionProgress, CancelledUnfoldingStopsTheMinimisation) {
    txtest::Mesh m;
    txtest::Grid(m, 4, 4, 1.0, true, txtest::Bump);
    CqvTxUVPatch patch(&m.mesh);
    ASSERT_TRUE(patch.Build(m.AllFaces(), false));
    auto* unfolder = new CqvTxEnergyUnfolderCB(&patch);
    patch.SetUnfolder(unfolder);
    patch.InitialLayout();
    unfolder->Unfold();
    // Created after Unfold, so that query 1 is the first one Minimize makes.
    Listener listener;
    listener.answerAt = 1;
    EXPECT_EQ(unfolder->Minimize(), -1);
}

// A square of two faces and two shots coloured (200, 100, 50).
struct Scene {
    // The square spans 0 to 0.5 in both texture directions, so in a 16 x 16 image it covers about
    // 8 x 8 texels and leaves the rest unreached.
    Scene()
        : lower({CqvVect3<double>(0, 0, 0), CqvVect3<double>(4, 0, 0), CqvVect3<double>(4, 4, 0)},
                {CqvVect2<double>(0, 0), CqvVect2<double>(0.5, 0), CqvVect2<double>(0.5, 0.5)}),
          upper({CqvVect3<double>(0, 0, 0), CqvVect3<double>(4, 4, 0), CqvVect3<double>(0, 4, 0)},
                {CqvVect2<double>(0, 0), CqvVect2<double>(0.5, 0.5), CqvVect2<double>(0, 0.5)}),
          a(CqvVect3<double>(1, 1, 10), 100), b(CqvVect3<double>(3, 3, 8), 120) {
        faces.Add(&lower);
        faces.Add(&upper);
        shots.Add(&a);
        shots.Add(&b);
    }
    void Fill(CqvTextureExtractor& extractor) {
        extractor.SetFaces(faces);
        extractor.SetShots(shots);
    }
    // The lists below hold pointers to these members, so a copied Scene would still refer to the
    // original's faces and shots.
    FakeFace lower, upper;
    FakeShot a, b;
    CqvCollection<CqvTxFace3D_Itf*> faces;
    CqvCollection<CqvTxShot_Itf*> shots;
};

TEST(ExtractionProgress, GatheringAsksAtEveryShotPassAndStepsPerFace) {
    for (int mode : {0, 1, 2}) {
        Scene scene;
        // Each pass asks once per shot, so two shots make 2 queries, or 4 when mode 0 goes round
        // again.
        Listener listener;
        CqvTextureExtractorCB extractor;
        scene.Fill(extractor);
        extractor.SetSize(16, 16);
        extractor.SetShotMode(mode);
        ASSERT_EQ(mode == 2 ? extractor.ExtractPerTexel() : extractor.ExtractBlended(), 0);
        std::unique_ptr<CqvImageT<CqvColor>> image(extractor.GetImage());
        // Mode 0 may run a second pass: it asks again but does not step.
        EXPECT_TRUE(listener.queries == 2 || (mode == 0 && listener.queries == 4)) << mode;
        EXPECT_EQ(listener.steps.size(), 4u) << mode; // two faces, two shots
    }
}

TEST(ExtractionProgress, CancelAtTheFirstQueryLeavesTheImageAsItWas) {
    for (int mode : {0, 1, 2}) {
        for (const bool created : {false, true}) {
            Scene scene;
            Listener listener;
            listener.answerAt = 1;
            CqvTextureExtractorCB extractor;
            scene.Fill(extractor);
            auto* image = new CqvImageT<CqvColor>(16, 16, true);
            *image = CqvColor(7, 8, 9);
            if (created)
                extractor.SetSize(16, 16);
            else
                extractor.SetImage(image);
            // The query comes before the shot is locked or sampled, so a cancel at the first one
            // costs no image access.
            EXPECT_EQ(mode == 2 ? extractor.ExtractPerTexel() : extractor.ExtractBlended(), -1);
            EXPECT_TRUE(listener.steps.empty());
            EXPECT_EQ(scene.a.samples + scene.b.samples, 0);
            EXPECT_EQ(scene.a.locks, 0);
            // The image stays with its owner, untouched; freed once here.
            std::unique_ptr<CqvImageT<CqvColor>> made(extractor.GetImage());
            ASSERT_NE(made, nullptr);
            // An image made by the extractor starts black and is a separate object, so the unused
            // one is deleted by hand; otherwise made already owns image and a second delete would
            // free it twice.
            if (created) {
                EXPECT_EQ((*made)[3][3].red, 0);
                delete image;
            } else {
                EXPECT_EQ(made.get(), image);
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 16; ++x)
                        ASSERT_EQ((*made)[y][x].red, 7);
            }
        }
    }
}

TEST(ExtractionProgress, CancelInALaterPassStillWritesNothing) {
    Scene scene;
    Listener listener;
    // Lets the first shot take its samples and cancels at the second shot's query.
    listener.answerAt = 2;
    CqvTextureExtractorCB extractor;
    scene.Fill(extractor);
    CqvImageT<CqvColor> image(16, 16, true);
    image = CqvColor(7, 8, 9);
    extractor.SetImage(&image);
    extractor.SetShotMode(1);
    EXPECT_EQ(extractor.ExtractBlended(), -1);
    EXPECT_GT(scene.a.samples, 0);
    EXPECT_EQ(scene.a.locks, scene.a.unlocks);
    // Row 13 is texel row 15 - 13 = 2, so this is texel (2, 2), inside the square; it would read
    // about 200 had the first shot's colours been written before the last pass was through.
    EXPECT_EQ(image[13][2].red, 7);
}

} // namespace
