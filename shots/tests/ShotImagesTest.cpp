/*
 * Checks what the shot kernel does when a shot's image file is gone from disk. Each test that
 * needs files writes small PNGs into a temporary directory, builds shots or a sequence over them,
 * then deletes a file and drops the cache. The kernel's question reaches the listener, whose
 * answer string decides the outcome: empty leaves the file unfound, a path is offered as the
 * replacement.
 */
#include "ShotKernelSupport.h"

#include "image/model/CqvColor.h"
#include "image/sequences/CqvImageSequence.h"
#include "image/model/CqvImageT.h"
#include "image/files/CqvPNGSaver.h"

#include <unistd.h>

namespace {

using namespace shtest;

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tfshots-XXXXXX").string();
        // mkdtemp replaces the X's in place, hence the mutable string. On failure m_path stays
        // empty, and the destructor then deletes nothing.
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

bool WriteImage(const std::string& path, int width, int height) {
    CqvImageT<CqvColor> image(width, height, true);
    CqvPNGSaver saver;
    return saver.Save(image, CqvString(path));
}

// A shot over the image file; the file may then be taken away.
std::int32_t AddShotOver(Document& doc, const std::string& path) {
    auto* shot = new CqvShot;
    // EXPECT rather than ASSERT, since a fatal assertion cannot return from a function that yields
    // an id.
    EXPECT_TRUE(shot->LoadImageSequence(CqvString(path), CqvShot::kPlane, 0, 0, 1)) << path;
    return doc.Shots().AddShot(shot);
}

void Vanish(CqvShot* shot, const std::string& path) {
    std::filesystem::remove(path);
    // The cache goes after the file, so no image already loaded can stand in for it.
    shot->GetImageSequence()->ClearCache();
}

TEST(ShotImages, CheckRemovesOnlyTheMissingShot) {
    // Declared before the document, so the directory is deleted after the document is destroyed.
    TempDir dir;
    // A '%' in a name is a character like any other, never a format.
    const std::string kept = dir / "kept.png", gone = dir / "rate%s%d.png";
    ASSERT_TRUE(WriteImage(kept, 8, 6));
    ASSERT_TRUE(WriteImage(gone, 8, 6));
    Document doc;
    const std::int32_t keptId = AddShotOver(doc, kept);
    const std::int32_t goneId = AddShotOver(doc, gone);
    Vanish(doc.Db().GetShot(goneId), gone);
    // Cleared after the shots are added, so a set flag at the end comes from the check itself.
    doc.Db().SetModified(false);
    Listener listener;
    doc.Shots().CheckAllShotImages();
    EXPECT_NE(doc.Db().GetShot(keptId), nullptr);
    EXPECT_EQ(doc.Db().GetShot(goneId), nullptr);
    // Exactly one question, with the percent signs intact; the kept shot raises none.
    EXPECT_EQ(listener.asked, std::vector<std::string>{gone});
    EXPECT_TRUE(listener.Of(4000000, 1).empty()); // removed without a notice
    EXPECT_TRUE(doc.Db().IsModified());
}

TEST(ShotImages, AnsweredPathReopensTheShot) {
    TempDir dir;
    const std::string first = dir / "first.png", second = dir / "second.png";
    ASSERT_TRUE(WriteImage(first, 8, 6));
    ASSERT_TRUE(WriteImage(second, 8, 6));
    Document doc;
    const std::int32_t id = AddShotOver(doc, first);
    CqvShot* shot = doc.Db().GetShot(id);
    Vanish(shot, first);
    Listener listener;
    // With an answer set, Notify hands this path back and marks the file as found.
    listener.answer = second;
    EXPECT_TRUE(doc.Shots().NotifySequenceChanged(shot));
    EXPECT_EQ(shot->GetImagePath(), CqvString(second));
    EXPECT_EQ(listener.Of(4000000, 4), (std::vector<Listener::Event>{{4000000, 4, {id}}}));

    // An answer that does not open either: false.
    Vanish(shot, second);
    listener.answer = dir / "nowhere.png";
    EXPECT_FALSE(doc.Shots().NotifySequenceChanged(shot));
}

TEST(ShotImages, NoSequenceIsFoundAndAsksNothing) {
    Document doc;
    Listener listener;
    CqvString path("/anything/%d.png");
    EXPECT_TRUE(doc.Shots().NotifyShotNotFound(nullptr, path));
    EXPECT_EQ(path, CqvString("/anything/%d.png"));
    EXPECT_TRUE(listener.events.empty());
}

TEST(ShotImages, UnansweredQuestionEmptiesThePath) {
    TempDir dir;
    const std::string file = dir / "frame-0003.png";
    ASSERT_TRUE(WriteImage(file, 4, 4));
    // The pattern gives frame-0003.png for number 3, the only file written.
    CqvImageSequence sequence(CqvString(dir / "frame-%04d.png"), 3, 5, 1, 0, 3);
    CqvString path(dir / "frame-%04d.png");
    Document doc;
    Listener listener;
    EXPECT_TRUE(doc.Shots().NotifyShotNotFound(&sequence, path));
    std::filesystem::remove(file);
    sequence.ClearCache();
    EXPECT_FALSE(doc.Shots().NotifyShotNotFound(&sequence, path));
    EXPECT_TRUE(path.IsEmpty());
    // One entry for two calls: the first, made while the file existed, asked nothing.
    EXPECT_EQ(listener.asked, std::vector<std::string>{file});
}

} // namespace
