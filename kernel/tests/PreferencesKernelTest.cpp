// The preferences sub-kernel: loading and saving the preferences file, the
// commands that apply the edited preferences, the notices each one sends, the
// frames of the frame-import dialog and the saver options.
#include "MainKernelSupport.h"

#include "database/shots/CqvCameraDevice.h"
#include "image/files/CqvBMPSaver.h"
#include "image/files/CqvJPGSaver.h"
#include "image/files/CqvPNGSaver.h"
#include "image/files/CqvTGASaver.h"
#include "image/files/CqvTIFFSaver.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "kernel/notices/CqvPreferencesSaveImpossibleNotifier.h"
#include "kernel/notices/CqvSgPrefsChangeNotifier.h"

#include "RecordingWidgetServer.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

using mktest::Document;
using mktest::ReadText;
using mktest::TempFolder;
using mktest::WriteText;

namespace {

// A preferences kernel that records the image cache budgets it sets.
class TestPreferencesKernel : public CqvPreferencesKernel {
public:
    std::vector<int> budgets;

protected:
    // The override does not call the base class, so no real cache budget is changed. The vector
    // keeps repeated calls, which lets a test tell one setting from two.
    void SetCacheBudget(int percent) override { budgets.push_back(percent); }
};

// Records the preference notices: the sub id, and the aspects of a
// scene-graph notice. A save-impossible notice is answered by the reply.
class PrefsRecorder : public CqvSubscriber {
public:
    struct Event {
        std::int32_t subId;
        std::set<std::int32_t> aspects;
        // The default comparison covers the sub id and the aspects, and is what lets whole lists
        // of events be compared in one check.
        bool operator==(const Event&) const = default;
    };

    PrefsRecorder() { Subscribe(1000001); }
    void Notify(CqvNotifier& notifier) override {
        // The aspects stay empty unless the notice is a scene-graph one, so the other kinds are
        // told apart by the sub id alone.
        Event event{notifier.GetSubId(), {}};
        if (auto* scene = dynamic_cast<CqvSgPrefsChangeNotifier*>(&notifier))
            event.aspects = scene->GetAspects();
        // The answer is given inside Notify, by changing the path held by the notifier. The failed
        // path is stored first, so the reply is called with 1 for the first failure. With no reply
        // set, the path stays as it is, which the kernel takes as giving up.
        if (auto* impossible = dynamic_cast<CqvPreferencesSaveImpossibleNotifier*>(&notifier)) {
            failedPaths.push_back(std::string(impossible->GetPath().ToCharString()));
            if (reply)
                impossible->SetPath(CqvString(reply(failedPaths.size())));
        }
        events.push_back(event);
    }

    std::vector<Event> events;
    std::vector<std::string> failedPaths;
    // The path handed back for the n-th failure (from 1); none keeps the path.
    std::function<std::string(std::size_t)> reply;
};

using Events = std::vector<PrefsRecorder::Event>;
const PrefsRecorder::Event kNameChanged{1, {}};
const PrefsRecorder::Event kSaveImpossible{2, {}};
const PrefsRecorder::Event k2D{3, {}};
const PrefsRecorder::Event k3D{4, {}};
const PrefsRecorder::Event k2DTexture{5, {}};
const PrefsRecorder::Event k3DTexture{6, {}};
const PrefsRecorder::Event kTransparency{7, {}};
const PrefsRecorder::Event kObjectTexture{9, {}};

// The scene-graph notice has sub id 8. It gets a function and not a constant like the others,
// because its aspects differ from test to test.
PrefsRecorder::Event SceneNotice(std::set<std::int32_t> aspects) {
    return {8, std::move(aspects)};
}

// GoogleTest finds this function through the type of its argument and uses it when a check fails.
// A scene notice with aspects 19 and 34 is printed as {8 19 34}.
void PrintTo(const PrefsRecorder::Event& e, std::ostream* os) {
    *os << "{" << e.subId;
    for (std::int32_t a : e.aspects)
        *os << " " << a;
    *os << "}";
}

// A file of the preferences format holding the given value elements.
std::string PrefsFile(const std::string& values) {
    // With an empty string this still gives a well-formed file, one that sets no value.
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n"
           "<QVML v=\"6.0\">\n<PREFS>\n" +
           values + "</PREFS>\n</QVML>\n";
}

// The file is read into a record of its own, so the result shows what was written to disk and owes
// nothing to what the kernel holds in memory.
CqvPreferences ReadBack(const std::string& path) {
    CqvPreferences read;
    read.SetMarkerColor(CqvColor(1, 2, 3)); // shows whether the file was read at all
    EXPECT_TRUE(read.ReadFile(CqvString(path))) << path;
    return read;
}

bool Same(const CqvColor& a, const CqvColor& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

class PreferencesKernelTest : public testing::Test {
public:
    PreferencesKernelTest() {
        widgets.SetDataServer(&server);
        prefs.Attach(nullptr, &server, &prefs);
    }

    // The paths of failed saves are not cleared here; tests that count them clear them on their
    // own.
    void Forget() {
        recorder.events.clear();
        widgets.notices.clear();
        prefs.budgets.clear();
    }

    // The channels are passed on in index order, the same order in which the request stores them,
    // so no swap of red and blue takes place.
    void SetColor(std::int32_t id, const CqvColor& color) {
        CqvDataControl request;
        request.Init(id);
        request.SetColor(color[0], color[1], color[2]);
        server.SetValue(request);
    }
    void SetDouble(std::int32_t id, double value) {
        CqvDataControl request;
        request.Init(id);
        request.SetDouble(value);
        server.SetValue(request);
    }
    void SetInt(std::int32_t id, std::int32_t value) {
        CqvDataControl request;
        request.Init(id);
        request.SetInt(value);
        server.SetValue(request);
    }
    void SetBool(std::int32_t id, bool value) {
        CqvDataControl request;
        request.Init(id);
        request.SetBool(value);
        server.SetValue(request);
    }
    void SetItem(std::int32_t id, std::intptr_t item) {
        CqvDataControl request;
        request.Init(id);
        request.SetPointer(reinterpret_cast<void*>(item));
        server.SetValue(request);
    }

    // Declared first and so destroyed last, after the kernel that has a path inside it.
    TempFolder folder;
    RecordingWidgetServer widgets;
    CqvDataServer server;
    TestPreferencesKernel prefs;
    PrefsRecorder recorder;
};

} // namespace

// No file exists at this path, so a second load that was carried out would put the defaults back.
// The colour 9, 9, 9, set directly on the current record, survives only because a load of the path
// already in use returns early. Other tests rely on this rule and use a new name for each load.
TEST_F(PreferencesKernelTest, LoadingTheFileInUseDoesNothing) {
    const std::string path = folder / "prefs.ini";
    prefs.LoadFile(CqvString(path));
    prefs.GetPreferences().SetMarkerColor(CqvColor(9, 9, 9));
    Forget();
    prefs.LoadFile(CqvString(path));
    EXPECT_TRUE(Same(prefs.GetPreferences().GetMarkerColor(), CqvColor(9, 9, 9)));
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(widgets.notices.empty());
    EXPECT_TRUE(prefs.budgets.empty());
}

TEST_F(PreferencesKernelTest, AMissingFileGivesTheDefaultsAndTheNoticesInOrder) {
    CqvPreferences& current = prefs.GetPreferences();
    // Each of these values differs from its default, so that the load has something to bring back
    // and the matching notices are due.
    current.SetMarkerColor(CqvColor(9, 9, 9));
    current.SetThumbnailSize(256);
    current.SetPW3DTextureSize(1024);
    current.SetCacheSize(3);
    // An edited value and a chosen annotation that the load brings back.
    SetColor(2000055, CqvColor(7, 7, 7));
    SetItem(2000122, 5);
    Forget();

    const std::string path = folder / "missing.ini";
    prefs.LoadFile(CqvString(path));

    const CqvPreferences fresh;
    EXPECT_TRUE(Same(current.GetMarkerColor(), fresh.GetMarkerColor()));
    EXPECT_EQ(current.GetThumbnailSize(), 128);
    EXPECT_EQ(current.GetPW3DTextureSize(), 512);
    EXPECT_EQ(current.GetCacheSize(), fresh.GetCacheSize());
    EXPECT_TRUE(Same(prefs.GetEditedPreferences().GetMarkerColor(), fresh.GetMarkerColor()));
    EXPECT_EQ(prefs.GetEditedPreferences().GetThumbnailSize(), 128);
    // The annotation field is not part of the record, yet a load sets it back from 5 to the first
    // one.
    EXPECT_EQ(prefs.GetAnnotationField(), 0);
    EXPECT_EQ(prefs.GetFilePath(), CqvString(path));
    // The budget is set exactly once, and to the loaded value, not the 3 from before the load.
    EXPECT_EQ(prefs.budgets, (std::vector<int>{fresh.GetCacheSize()}));

    std::set<std::int32_t> aspects;
    for (std::int32_t a = 0; a <= 42; ++a)
        if (a != 39)
            aspects.insert(a);
    // The aspects run from 0 to 42, which is 43 numbers, and 39 is left out. The count guards the
    // expected set itself.
    ASSERT_EQ(aspects.size(), 42u);
    // The object texture size did not change: no notice of its own.
    EXPECT_EQ(recorder.events,
              (Events{kNameChanged, SceneNotice(aspects), k2DTexture, k3DTexture, k2D, k3D}));

    // One notice for the path and then 83 in a row for 2000013 to 2000095, in ascending order. The
    // list must match exactly, so ids above 2000095, such as the saver options, are not announced
    // by a load.
    std::vector<RecordingWidgetServer::Notice> expected{{'D', 2000010, 31}};
    for (std::int32_t id = 2000013; id <= 2000095; ++id)
        expected.emplace_back('D', id, 31);
    EXPECT_EQ(widgets.notices, expected);
}

// Sizes in pixels are taken relative to 2048: 512 gives 512 * 100 / 2048 = 25 and 4096 gives 200.
// A stored 200 is already a percentage and stays as it is.
TEST_F(PreferencesKernelTest, AnObjectTextureSizeInPixelsLoadsAsPercent) {
    struct Case {
        int stored, loaded;
    } cases[] = {{2048, 100}, {512, 25},  {1024, 50},
                 {4096, 200}, {200, 200}, {300, 100}}; // 300 is refused by the reader
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case needs a name of its own, as a load of the path in use would be skipped.
        const std::string path = folder / ("v" + std::to_string(n++) + ".ini");
        WriteText(path,
                  PrefsFile("<VINT n=\"VT-ObjectTextureSize\" v=\"" + std::to_string(c.stored) + "\"/>\n"));
        // Puts the same starting point before each load, so the notice depends on the loaded value
        // alone: 512 loads as 25 and is announced, 2048 loads as 100 and is not.
        prefs.GetPreferences().SetVTObjectTextureSize(100);
        Forget();
        prefs.LoadFile(CqvString(path));
        EXPECT_EQ(prefs.GetPreferences().GetVTObjectTextureSize(), c.loaded);
        EXPECT_EQ(prefs.GetEditedPreferences().GetVTObjectTextureSize(), c.loaded);
        const bool noticed = std::count(recorder.events.begin(), recorder.events.end(), kObjectTexture) == 1;
        EXPECT_EQ(noticed, c.loaded != 100);
    }
}

// The full command copies the edited record over the current one, compares old with new to choose
// the notices, and saves the file. The 2D and 3D notices close the list in every case, even when
// nothing was edited; the specific ones come before them.
TEST_F(PreferencesKernelTest, ApplyingAllSendsTheNoticesOfWhatChangedAndSaves) {
    struct Case {
        const char* name;
        // The edit receives the fixture, so it goes through the data server just as a dialog would
        // and leaves the current record alone until the command runs.
        std::function<void(PreferencesKernelTest&)> edit;
        Events events;
        std::vector<int> budgets;
    } cases[] = {
        {"nothing", [](PreferencesKernelTest&) {}, {k2D, k3D}, {}},
        {"the marker colour",
         [](PreferencesKernelTest& t) { t.SetColor(2000055, CqvColor(1, 2, 3)); },
         {SceneNotice({3}), k2D, k3D},
         {}},
        {"the multi-axis colour",
         [](PreferencesKernelTest& t) { t.SetColor(2000029, CqvColor(1, 2, 3)); },
         {SceneNotice({10}), k2D, k3D},
         {}},
        {"the point size",
         [](PreferencesKernelTest& t) { t.SetDouble(2000082, 3.0); },
         {SceneNotice({30}), k2D, k3D},
         {}},
        {"the line size",
         [](PreferencesKernelTest& t) { t.SetDouble(2000083, 3.0); },
         {SceneNotice({30}), k2D, k3D},
         {}},
        {"point and line sizes",
         [](PreferencesKernelTest& t) {
             // Both sizes lead to the same aspect, 30. The aspects form a set, so changing both
             // still gives a single notice with 30 in it once.
             t.SetDouble(2000082, 2.0);
             t.SetDouble(2000083, 4.0);
         },
         {SceneNotice({30}), k2D, k3D},
         {}},
        {"the edge angle and the units",
         [](PreferencesKernelTest& t) {
             // Two unrelated edits share one scene notice that carries both aspects, 19 and 34,
             // and do not send one each.
             t.SetInt(2000093, 45);
             t.SetItem(2000084, 0);
         },
         {SceneNotice({19, 34}), k2D, k3D},
         {}},
        {"the equalization",
         [](PreferencesKernelTest& t) { t.SetDouble(2000035, 0.5); },
         {k3DTexture, k2D, k3D},
         {}},
        {"the thumbnail size",
         [](PreferencesKernelTest& t) { t.SetItem(2000027, 2); },
         {k2DTexture, k2D, k3D},
         {}},
        {"the transparency",
         [](PreferencesKernelTest& t) { t.SetInt(2000030, 55); },
         {kTransparency, k2D, k3D},
         {}},
        {"the object texture size",
         [](PreferencesKernelTest& t) { t.SetItem(2000117, 3); },
         {kObjectTexture, k2D, k3D},
         {}},
        {"the cache budget", [](PreferencesKernelTest& t) { t.SetInt(2000031, 10); }, {k2D, k3D}, {10}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / ("apply" + std::to_string(n++) + ".ini");
        // Loading a file that does not exist brings the defaults back, so an edit from one case
        // cannot show up as a change in the next.
        prefs.LoadFile(CqvString(path));
        c.edit(*this);
        // The load and the edit send notices of their own, which must be dropped before the
        // command.
        Forget();
        server.ApplyCommand(CqvPreferencesKernel::kAllCommand);
        EXPECT_EQ(recorder.events, c.events);
        EXPECT_EQ(prefs.budgets, c.budgets);
        // The current record holds the edited values, and the file has them.
        CqvDataControl edited = server.AskValue(2000055, -1);
        EXPECT_EQ(prefs.GetPreferences().GetMarkerColor()[0], edited.GetColor()[0]);
        // The file is compared with the current record, which shows that the save came after the
        // copy and not before it.
        EXPECT_TRUE(Same(ReadBack(path).GetMarkerColor(), prefs.GetPreferences().GetMarkerColor()));
        EXPECT_EQ(ReadBack(path).GetEdgeAngle(), prefs.GetPreferences().GetEdgeAngle());
    }
}

// A group command copies the options of its group from the edited record to the current one and
// saves. The edits cover three areas, JPEG, PNG and a colour, so that a copy that takes too much
// is noticed.
TEST_F(PreferencesKernelTest, AGroupCommandCopiesItsValuesOnlyAndSaves) {
    const std::string path = folder / "group.ini";
    prefs.LoadFile(CqvString(path));
    SetInt(2000099, 40);
    SetBool(2000100, true);
    SetBool(2000101, true);
    SetInt(2000102, 30);
    SetInt(2000103, 2);
    SetColor(2000055, CqvColor(1, 2, 3));
    Forget();
    server.ApplyCommand(CqvPreferencesKernel::kJPEGCommand);
    const CqvPreferences& current = prefs.GetPreferences();
    EXPECT_EQ(current.GetJPEGQuality(), 40);
    EXPECT_TRUE(current.GetJPEGOptimize());
    EXPECT_TRUE(current.GetJPEGProgressive());
    EXPECT_EQ(current.GetJPEGSmoothing(), 30);
    // Other edits stay pending.
    EXPECT_EQ(current.GetPNGCompression(), 6);
    EXPECT_TRUE(Same(current.GetMarkerColor(), CqvPreferences().GetMarkerColor()));
    EXPECT_TRUE(Same(prefs.GetEditedPreferences().GetMarkerColor(), CqvColor(1, 2, 3)));
    // Unlike the full command, a group command sends no preference notice, not even the 2D and 3D
    // ones.
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(ReadBack(path).GetJPEGQuality(), 40);

    // The PNG group, and a command nobody names, which only saves.
    server.ApplyCommand(CqvPreferencesKernel::kPNGCommand);
    EXPECT_EQ(current.GetPNGCompression(), 2);
    // With the file gone, the next check can only pass if the command below writes it again. The
    // PNG factor 2 in it comes from the command before.
    std::filesystem::remove(path);
    prefs.ApplyCommand(CqvPreferencesKernel::kFramesCommand);
    EXPECT_EQ(ReadBack(path).GetPNGCompression(), 2);

    // Resetting a group brings back its current values only.
    SetInt(2000099, 70);
    SetInt(2000103, 7);
    prefs.ResetCommand(CqvPreferencesKernel::kJPEGCommand);
    // The value returns to the 40 applied earlier, not to a factory default. This is where a reset
    // command differs from the reset actions of the data ids.
    EXPECT_EQ(prefs.GetEditedPreferences().GetJPEGQuality(), 40);
    EXPECT_EQ(prefs.GetEditedPreferences().GetPNGCompression(), 7);
    // Resetting everything brings back every value and the first annotation.
    SetItem(2000122, 6);
    Forget();
    server.ResetCommand(CqvPreferencesKernel::kAllCommand);
    EXPECT_EQ(prefs.GetEditedPreferences().GetPNGCompression(), 2);
    EXPECT_TRUE(Same(prefs.GetEditedPreferences().GetMarkerColor(), current.GetMarkerColor()));
    EXPECT_EQ(prefs.GetAnnotationField(), 0);
    // A reset changes the edited record without any notice, so whoever shows these values has to
    // read them again.
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(widgets.notices.empty());
}

// In this load mode the direction is turned round: the named file receives the current preferences
// and what it held is lost. The file starts with another colour so that a read, which would bring
// in 200, 100, 50, can be told from a write.
TEST_F(PreferencesKernelTest, LoadModeTwoWritesTheCurrentPreferencesInsteadOfReading) {
    const std::string path = folder / "other.ini";
    CqvPreferences other;
    other.SetMarkerColor(CqvColor(200, 100, 50));
    ASSERT_TRUE(other.WriteFile(CqvString(path)));
    prefs.GetPreferences().SetMarkerColor(CqvColor(10, 20, 30));
    CqvDataControl radio;
    radio.Init(CqvPreferencesKernel::kLoadModeId, -1, CqvPreferencesKernel::kLoadModeSave);
    server.SetValue(radio);
    Forget();
    prefs.LoadFile(CqvString(path));
    EXPECT_TRUE(Same(prefs.GetPreferences().GetMarkerColor(), CqvColor(10, 20, 30)));
    EXPECT_TRUE(Same(ReadBack(path).GetMarkerColor(), CqvColor(10, 20, 30)));
    EXPECT_EQ(prefs.GetFilePath(), CqvString(path));
    // The preferences themselves do not change, so the new path is all there is to announce.
    EXPECT_EQ(recorder.events, (Events{kNameChanged}));
    EXPECT_EQ(widgets.notices, (std::vector<RecordingWidgetServer::Notice>{{'D', 2000010, 31}}));
}

// A failed save asks the subscribers for a path and tries again with the answer, until a write
// succeeds, the answer is the path that just failed, or the answer is empty. The equal path is
// what ends the loop when nobody answers.
TEST_F(PreferencesKernelTest, ASaveThatCannotWriteAsksForAnotherPathAndEnds) {
    const std::string bad = folder / "no-such-folder/prefs.ini";
    const std::string bad2 = folder / "nor-this-one/prefs.ini";
    const std::string good = folder / "chosen.ini";
    struct Case {
        const char* name;
        std::function<std::string(std::size_t)> reply;
        std::vector<std::string> failed;
        std::string finalPath;
        Events events;
    } cases[] = {
        {"another path that works",
         [&](std::size_t) { return good; },
         {bad},
         good,
         {kSaveImpossible, kNameChanged}},
        {"the same path, as a cancelled dialog", nullptr, {bad}, bad, {kSaveImpossible}},
        {"an empty path",
         [](std::size_t) { return std::string(); },
         {bad},
         "",
         {kSaveImpossible, kNameChanged}},
        {"another failing path, then the same",
         [&](std::size_t) { return bad2; },
         {bad, bad2},
         bad2,
         {kSaveImpossible, kSaveImpossible, kNameChanged}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what an earlier case wrote, so that the existence check below speaks for this
        // case only.
        std::filesystem::remove(good);
        prefs.SaveFileAs(CqvString(bad)); // fails once, left unanswered
        recorder.failedPaths.clear();
        recorder.reply = c.reply;
        // The preparing call above sets the path and has already sent its own failure notice,
        // which must not count.
        Forget();
        // In the last case bad fails and the reply is bad2; bad2 fails and the reply is bad2
        // again, so the save ends there. That makes two failures but a single name notice, after
        // them, for the path that was finally kept.
        prefs.SaveFile();
        EXPECT_EQ(recorder.failedPaths, c.failed);
        EXPECT_EQ(prefs.GetFilePath(), CqvString(c.finalPath));
        EXPECT_EQ(recorder.events, c.events);
        EXPECT_EQ(std::filesystem::exists(good), c.finalPath == good);
        // The next case starts with a save to the bad path that has to go unanswered, or the path
        // would change before the test begins.
        recorder.reply = nullptr;
    }
    // An empty path writes nothing and says nothing.
    Forget();
    prefs.SaveFileAs(CqvString());
    Forget();
    prefs.SaveFile();
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(widgets.notices.empty());
}

TEST_F(PreferencesKernelTest, SequenceFramesReplaceTheListAndEmptyTheSelection) {
    // The frames are given out of order on purpose; the list checked at the end must be sorted by
    // frame number.
    prefs.SetSequenceFrames({{4, "f4.png"}, {7, "f7.png"}, {1, "f1.png"}});
    CqvDataControl choose;
    choose.Init(CqvPreferencesKernel::kFrameSelectionId);
    choose.AddListIndex(7);
    server.SetValue(choose);
    ASSERT_EQ(prefs.GetFrameSelection(), (std::vector<std::int32_t>{7}));
    Forget();
    // The kernel's own map: the frames stay, the selection goes.
    prefs.SetSequenceFrames(prefs.GetSequenceFrames());
    // The argument was the kernel's own list. If the old frames were cleared before the new ones
    // were taken over, nothing would be left here.
    EXPECT_EQ(prefs.GetSequenceFrames().size(), 3u);
    EXPECT_EQ(prefs.GetSequenceFrames().at(7), "f7.png");
    EXPECT_TRUE(prefs.GetFrameSelection().empty());
    // The list is announced first, then the selection emptied with it, then the clear action,
    // which depends on the selection.
    EXPECT_EQ(widgets.notices, (std::vector<RecordingWidgetServer::Notice>{
                                   {'D', 2000110, 31}, {'D', 2000109, 31}, {'D', 2000141, 31}}));
    // The list answers the frames in ascending order.
    CqvDataControl list = server.AskValue(CqvPreferencesKernel::kFrameListId, -1);
    std::vector<std::pair<std::int32_t, std::string>> items;
    for (auto it = list.ItemsBegin(); it != list.ItemsEnd(); ++it)
        items.emplace_back(it->first, std::string(list.GetItemString(it->first).ToCharString()));
    EXPECT_EQ(items, (std::vector<std::pair<std::int32_t, std::string>>{
                         {1, "f1.png"}, {4, "f4.png"}, {7, "f7.png"}}));
}

// The options are chosen by the actual class of the saver and read from the current record at the
// moment of the call. Edited values that have not been applied play no part.
TEST_F(PreferencesKernelTest, SaverOptionsGoToEachSaverClass) {
    CqvPreferences& current = prefs.GetPreferences();
    current.SetJPEGQuality(40);
    current.SetJPEGProgressive(true);
    current.SetJPEGOptimize(true);
    current.SetJPEGSmoothing(20);
    current.SetPNGCompression(3);
    current.SetPNGInterlace(true);
    current.SetTGACompression(true);
    current.SetTIFFCompression(2);

    CqvJPGSaver jpeg;
    prefs.ApplySaverOptions(jpeg);
    EXPECT_EQ(jpeg.m_quality, 40);
    EXPECT_TRUE(jpeg.m_progressive);
    EXPECT_TRUE(jpeg.m_optimize);
    EXPECT_EQ(jpeg.m_smoothing, 20);
    CqvPNGSaver png;
    prefs.ApplySaverOptions(png);
    EXPECT_EQ(png.m_compressionLevel, 3);
    EXPECT_TRUE(png.m_interlaced);
    CqvTGASaver tga;
    prefs.ApplySaverOptions(tga);
    EXPECT_TRUE(tga.m_compression);
    CqvTIFFSaver tiff;
    prefs.ApplySaverOptions(tiff);
    EXPECT_EQ(tiff.m_compression, 2);
    // Any other saver is left alone; through its base the class still decides.
    CqvBMPSaver bmp;
    prefs.ApplySaverOptions(bmp);
    std::unique_ptr<CqvImageSaver> viaBase = std::make_unique<CqvPNGSaver>();
    // Changing the value after the first PNG saver was filled shows that the second one gets 8 and
    // not a remembered 3.
    current.SetPNGCompression(8);
    prefs.ApplySaverOptions(*viaBase);
    EXPECT_EQ(static_cast<CqvPNGSaver&>(*viaBase).m_compressionLevel, 8);
}

TEST_F(PreferencesKernelTest, SubKernelsReadTheCurrentPreferencesOnceAttached) {
    CqvKernel unattached;
    EXPECT_EQ(unattached.GetPreferences(), nullptr);
    Document doc;
    // The qualified name calls the base class version of Attach directly, without virtual
    // dispatch. The document serves as its own first two arguments, and only the preferences
    // kernel comes from the fixture.
    doc.CqvKernel::Attach(&doc, &doc, &prefs);
    // The addresses are compared: the document refers to the live record and holds no copy, so
    // later changes reach it without a new Attach.
    EXPECT_EQ(doc.GetPreferences(), &prefs.GetPreferences());
    // The main kernel empties the undo history on save only when asked to.
    for (bool clear : {false, true}) {
        SCOPED_TRACE(clear);
        prefs.SetClearUndoBufferOnSave(clear);
        auto* device = new CqvCameraDevice;
        device->SetName("Body");
        doc.GetDatabase()->AddCameraDevice(device, true);
        doc.SetDocumentName(CqvString(folder / "p.qvi"));
        doc.RenameElement(device->GetId(), clear ? "Lens1" : "Lens0");
        // The rename must have left something to undo, or an empty history after the save would
        // prove nothing.
        ASSERT_GE(doc.GetUndoCount(), 1);
        ASSERT_TRUE(doc.SaveDocument());
        // With the option off, the history has to survive the save; with it on, the save has to
        // empty it.
        EXPECT_EQ(doc.GetUndoCount() == 0, clear);
    }
}

TEST_F(PreferencesKernelTest, TheProgramHasOneKernelThatADocumentDetachesOnItsWay) {
    CqvPreferencesKernel& one = CqvPreferencesKernel::GetInstance();
    EXPECT_EQ(&one, &CqvPreferencesKernel::GetInstance());
    // Only the data server in use detaches it.
    CqvDataServer other;
    prefs.DetachFrom(&other);
    // Detaching from a server that is not the one in use leaves the link alone. Otherwise closing
    // one document would cut the kernel off from another document's server.
    EXPECT_EQ(prefs.GetDataServer(), &server);
    prefs.DetachFrom(&server);
    EXPECT_EQ(prefs.GetDataServer(), nullptr);
    EXPECT_EQ(prefs.GetPreferencesKernel(), nullptr);
    // Detached, a load still works and sends no data notices.
    Forget();
    prefs.LoadFile(CqvString(folder / "detached.ini"));
    EXPECT_TRUE(widgets.notices.empty());
    // Preference notices go to subscribers and do not need a data server, so they still arrive
    // after the detach.
    EXPECT_FALSE(recorder.events.empty());
}

// A file that exists but cannot be read as preferences is moved to a name with ".unreadable"
// added, and the kernel goes on with the defaults under the original path. The later save can then
// write a new file there without destroying what the user had.
TEST_F(PreferencesKernelTest, AFileThatDoesNotReadIsKeptAsideAndTheDefaultsGoToANewOne) {
    struct Case {
        const char* name;
        const char* text; // null: no file
        bool keptAside;
    } cases[] = {
        {"not XML", "Tessaform preferences, sort of", true},
        {"empty", "", true},
        {"cut short",
         "<?xml version=\"1.0\"?>\n<QVML v=\"6.0\">\n<PREFS>\n<VINT n=\"QV-CacheSize\" v=\"40\"/>", true},
        {"another root", "<?xml version=\"1.0\"?>\n<PROJECT/>\n", true},
        {"missing", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / (std::string(c.name) + ".ini");
        if (c.text)
            WriteText(path, c.text);
        // A colour unlike the default, so that the check below shows the defaults were really put
        // back and not just left in place.
        prefs.GetPreferences().SetMarkerColor(CqvColor(9, 9, 9));
        prefs.LoadFile(CqvString(path));
        EXPECT_EQ(prefs.GetFilePath(), CqvString(path));
        EXPECT_TRUE(Same(prefs.GetPreferences().GetMarkerColor(), CqvPreferences().GetMarkerColor()));
        // As at exit.
        prefs.SaveFile();
        // A missing file also leads to the defaults, but there is nothing to keep, so no second
        // file may appear.
        EXPECT_EQ(std::filesystem::exists(path + ".unreadable"), c.keptAside);
        if (c.keptAside) {
            // The content must be the same as before, including the empty file, which is kept
            // aside like the others.
            EXPECT_EQ(ReadText(path + ".unreadable"), c.text);
        }
        const CqvPreferences written = ReadBack(path);
        EXPECT_TRUE(Same(written.GetMarkerColor(), CqvPreferences().GetMarkerColor()));
    }

    // A second broken file never replaces the first one kept.
    const std::string path = folder / "not XML.ini";
    WriteText(path, "broken again");
    // Moves the kernel to another path first, since a load of the path in use would be skipped.
    prefs.LoadFile(CqvString(folder / "elsewhere.ini"));
    prefs.LoadFile(CqvString(path));
    prefs.SaveFile();
    EXPECT_EQ(ReadText(path + ".unreadable"), "Tessaform preferences, sort of");
    // The plain name is taken by the first broken file, so a number is added for the second.
    EXPECT_EQ(ReadText(path + ".unreadable.1"), "broken again");

    // Through a link, the file it names is kept aside; the link stays.
    const std::string target = folder / "real.ini";
    const std::string link = folder / "link.ini";
    WriteText(target, "not XML either");
    std::filesystem::create_symlink(target, link);
    prefs.LoadFile(CqvString(link));
    prefs.SaveFile();
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // The kept file lies beside the target and bears its name, not the link's, and the new
    // preferences are written to the target.
    EXPECT_EQ(ReadText(target + ".unreadable"), "not XML either");
    EXPECT_TRUE(Same(ReadBack(target).GetMarkerColor(), CqvPreferences().GetMarkerColor()));
}

TEST_F(PreferencesKernelTest, AnUnreadableFileThatCannotBeMovedIsNeverWrittenOver) {
    const std::string at = folder / "locked";
    std::filesystem::create_directory(at);
    // Mounting needs rights that a normal test run may not have, so the test is skipped without
    // them. A separate file system is used because taking away write permission would not stop a
    // process that runs as root.
    if (::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs may be mounted here";
    struct Unmount {
        std::string at;
        // The destructor runs even when an ASSERT leaves the test early, and before the fixture
        // removes its folder. MNT_DETACH takes the mount out of the tree even if something still
        // uses it.
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{at};
    const std::string path = at + "/prefs.ini";
    WriteText(path, "not XML");
    // The file has to be written before this step, as nothing on the mount can be created, renamed
    // or changed once it is read-only.
    ASSERT_EQ(::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    prefs.LoadFile(CqvString(path));
    EXPECT_TRUE(prefs.FoundUnreadableFile());
    // The bad file was noticed but could not be moved, so there is no kept file to name. The two
    // answers together tell this case from a successful move.
    EXPECT_TRUE(prefs.GetUnreadableFile().IsEmpty());
    // No path: the save at exit writes nothing, and asks for nothing.
    EXPECT_TRUE(prefs.GetFilePath().IsEmpty());
    recorder.failedPaths.clear();
    prefs.SaveFile();
    EXPECT_TRUE(recorder.failedPaths.empty());
    EXPECT_EQ(ReadText(path), "not XML");
}

// A save replaces a regular file, or the regular file behind a link, and reports anything else as
// impossible. Otherwise a rename could put an ordinary file in the place of a pipe or a device.
TEST_F(PreferencesKernelTest, OnlyARegularFileIsReplacedBySaving) {
    const std::string fifo = folder / "fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string target = folder / "real.ini";
    WriteText(target, PrefsFile(""));
    const std::string link = folder / "link.ini";
    std::filesystem::create_symlink(target, link);
    const std::string linkToFifo = folder / "link-to-fifo.ini";
    std::filesystem::create_symlink(fifo, linkToFifo);
    // A device node of our own: as root, a rename over it would succeed.
    const std::string device = folder / "null";
    // Creating a device node takes special rights, so the result is remembered and the device
    // checks are left out when it fails.
    const bool haveDevice = ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;

    std::vector<std::string> refused{fifo, linkToFifo};
    if (haveDevice)
        refused.push_back(device);
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        recorder.failedPaths.clear();
        prefs.SaveFileAs(CqvString(path));
        // One failure, reported with the path as given: for the link to the pipe it is the link's
        // name. Nobody offers another path here, so the save ends after it.
        EXPECT_EQ(recorder.failedPaths, std::vector<std::string>{path});
    }
    // status follows links and gives the type of what it finds, while is_symlink looks at the link
    // itself. Together they show that neither the pipe nor the link to it was replaced.
    EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
    EXPECT_TRUE(std::filesystem::is_symlink(linkToFifo));
    if (haveDevice) {
        EXPECT_EQ(std::filesystem::status(device).type(), std::filesystem::file_type::character);
    }

    // A link: the file it names takes the preferences, the link stays.
    prefs.GetPreferences().SetMarkerColor(CqvColor(9, 8, 7));
    recorder.failedPaths.clear();
    prefs.SaveFileAs(CqvString(link));
    EXPECT_TRUE(recorder.failedPaths.empty());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // Reading the target by its own name shows that the data went through the link and not into a
    // new file in its place.
    EXPECT_TRUE(Same(ReadBack(target).GetMarkerColor(), CqvColor(9, 8, 7)));
}
