// The main kernel's data ids (document name, history, undo and redo, the
// Save and Revert actions), the producer text and the program-file lookup.
#include "MainKernelSupport.h"

#include "RecordingWidgetServer.h"

#include "database/shots/CqvCameraDevice.h"
#include "foundation/files/CqvFileSpec.h"
#include "foundation/files/FileTypeTable.h"
#include "foundation/files/PathUtils.h"

using namespace mktest;

namespace {

// A document with one camera device and three undoable groups "A", "B", "C",
// each renaming the device.
class HistoryTest : public ::testing::Test {
protected:
    // Runs before each test on a fresh fixture. "Body" is the name that comes back once all three
    // groups are undone. Adding the device leaves no history entry of its own: after a full undo
    // the device is still there and Undo is disabled.
    void SetUp() override {
        auto* device = new CqvCameraDevice;
        device->SetName("Body");
        m_id = doc.GetDatabase()->AddCameraDevice(device, true);
        for (const char* group : {"A", "B", "C"}) {
            doc.BeginActionGroup(group);
            doc.RenameElement(m_id, CqvString("name ") + CqvString(group));
            doc.EndActionGroup();
        }
    }

    // Parameter 0 asks for the groups that can be undone, 1 for those that can be redone; another
    // value such as 7 gives an empty list. The pairs keep the answer's own order, so a comparison
    // checks numbering and order together.
    std::vector<std::pair<int, std::string>> Items(std::int32_t param) {
        CqvDataControl answer = doc.AskValue(CqvKernel::kHistoryId, param);
        std::vector<std::pair<int, std::string>> items;
        for (auto it = answer.ItemsBegin(); it != answer.ItemsEnd(); ++it)
            items.emplace_back(it->first, answer.GetItemString(it->first).ToCharString());
        return items;
    }

    CqvString Name() {
        CqvString name;
        doc.GetElementName(m_id, name);
        return name;
    }

    Document doc;
    std::int32_t m_id = 0;
};

using ItemList = std::vector<std::pair<int, std::string>>;

} // namespace

// An item's number is the count of steps needed to reach it. With A, B, C done, undoing 2 steps
// takes back C and B. The redo list then starts at B, the next to be redone, followed by C.
TEST_F(HistoryTest, HistoryItemsAreNumberedFromTheOldestDownToTheNextStep) {
    EXPECT_EQ(Items(0), (ItemList{{1, "C"}, {2, "B"}, {3, "A"}}));
    EXPECT_TRUE(doc.AskEnabled(CqvKernel::kHistoryId, 0));
    EXPECT_TRUE(Items(1).empty());
    EXPECT_TRUE(Items(7).empty());

    // Undo two groups through 1000005: the last index of the list counts.
    CqvDataControl request;
    // The last argument picks the direction for this id: 0 undoes, 1 redoes. The number of steps
    // travels in the index list, not in the index, which stays -1.
    request.Init(CqvKernel::kUndoRedoCountId, -1, 0);
    request.AddListIndex(5);
    // If the 5 counted instead of the 2, all three groups would be undone and the name would be
    // "Body", not "name A".
    request.AddListIndex(2);
    doc.CqvDataServer::SetValue(request);
    EXPECT_EQ(Name(), CqvString("name A"));
    EXPECT_EQ(Items(0), (ItemList{{1, "A"}}));
    EXPECT_EQ(Items(1), (ItemList{{1, "B"}, {2, "C"}}));
    // The count id answers 0 even though one group can be undone and two redone at this point, so
    // it can't be used to read the depth of the history.
    EXPECT_EQ(doc.AskValue(CqvKernel::kUndoRedoCountId, 0).GetInt(), 0);

    request.Init(CqvKernel::kUndoRedoCountId, -1, 1);
    // Clearing the list explicitly leaves 1 as its sole entry, so this step doesn't depend on
    // whether Init drops the earlier 5 and 2.
    request.ClearIndexList();
    request.AddListIndex(1);
    doc.CqvDataServer::SetValue(request);
    EXPECT_EQ(Name(), CqvString("name B"));
    // An empty index list does nothing.
    request.ClearIndexList();
    // The request still says redo. If an empty list were taken as one step, C would be redone and
    // the name would become "name C".
    doc.CqvDataServer::SetValue(request);
    EXPECT_EQ(Name(), CqvString("name B"));
}

// A label is the verb, then the name of the group the action would act on, then a tab and the
// shortcut. The group name is left out when there is nothing to undo or redo.
TEST_F(HistoryTest, UndoAndRedoActionsAnswerTheirStateAndLabel) {
    CqvDataControl undo = doc.AskValue(CqvKernel::kUndoActionId, 0);
    EXPECT_FALSE(undo.IsUnserved());
    EXPECT_TRUE(undo.IsEnabled());
    // Outside label mode the answer carries the enabled state alone; the text appears after
    // SetLabelMode(true).
    EXPECT_FALSE(undo.HasString());

    doc.SetLabelMode(true);
    EXPECT_EQ(doc.AskValue(CqvKernel::kUndoActionId, 0).GetString(), CqvString("Undo C\tCtrl+Z"));
    CqvDataControl redo = doc.AskValue(CqvKernel::kRedoActionId, 0);
    EXPECT_FALSE(redo.IsEnabled());
    EXPECT_EQ(redo.GetString(), CqvString("Redo\tCtrl+Y"));

    // Sending a value to an action id runs the action once. Undoing C moves it to the redo side,
    // which is why the Redo label now names C.
    doc.SendValue(CqvKernel::kUndoActionId, 0);
    EXPECT_EQ(Name(), CqvString("name B"));
    EXPECT_EQ(doc.AskValue(CqvKernel::kRedoActionId, 0).GetString(), CqvString("Redo C\tCtrl+Y"));
    doc.SendValue(CqvKernel::kRedoActionId, 0);
    EXPECT_EQ(Name(), CqvString("name C"));

    // Asking for more groups than exist stops at the oldest one: 10 requested, 3 undone.
    doc.UndoGroups(10);
    EXPECT_EQ(Name(), CqvString("Body"));
    EXPECT_EQ(doc.AskValue(CqvKernel::kUndoActionId, 0).GetString(), CqvString("Undo\tCtrl+Z"));
    EXPECT_FALSE(doc.AskEnabled(CqvKernel::kUndoActionId, 0));
}

TEST_F(HistoryTest, UndoAndRedoFlagsAreSetOnlyWhileTheyRun) {
    struct Probe : CqvSubscriber {
        explicit Probe(CqvKernel& k) : kernel(k) { Subscribe(1000011); }
        // The flags have to be sampled inside the notice, since both are false again once
        // UndoGroups or RedoGroups has returned.
        void Notify(CqvNotifier&) override { seen.emplace_back(kernel.IsUndoing(), kernel.IsRedoing()); }
        CqvKernel& kernel;
        std::vector<std::pair<bool, bool>> seen;
    } probe(doc);
    doc.UndoGroups(1);
    doc.RedoGroups(1);
    // Each pair is (undoing, redoing). Comparing the whole list also requires exactly one notice
    // of 1000011 for each of the two calls.
    EXPECT_EQ(probe.seen, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
    EXPECT_FALSE(doc.IsUndoing());
    EXPECT_FALSE(doc.IsRedoing());
}

TEST(MainKernelIds, DocumentNameAndTheSaveAndRevertActions) {
    RecordingWidgetServer widgets; // outlives the document, which unbinds it
    Document doc;
    widgets.SetDataServer(&doc);
    Shell shell;
    // A document without a name can't be saved in place, so Save starts disabled.
    EXPECT_FALSE(doc.AskEnabled(CqvKernel::kSaveActionId, 0));

    CqvDataControl request;
    request.Init(CqvKernel::kDocumentNameId);
    request.SetString("/work/p.qvi");
    doc.CqvDataServer::SetValue(request);
    EXPECT_EQ(shell.events, std::vector<Shell::Event>{kNameChanged});
    EXPECT_EQ(widgets.notices,
              (std::vector<RecordingWidgetServer::Notice>{{'D', CqvKernel::kDocumentNameId, 31}}));
    EXPECT_EQ(doc.AskValue(CqvKernel::kDocumentNameId, 0).GetString(), CqvString("/work/p.qvi"));
    EXPECT_EQ(doc.AskValue(CqvKernel::kDocumentNameReadId, 0).GetString(), CqvString("/work/p.qvi"));
    // Setting the read-only id changes nothing.
    request.Init(CqvKernel::kDocumentNameReadId);
    request.SetString("/elsewhere.qvi");
    doc.CqvDataServer::SetValue(request);
    EXPECT_EQ(doc.GetDocumentName(), CqvString("/work/p.qvi"));

    // Named and modified (a name always marks the document modified).
    EXPECT_TRUE(doc.AskEnabled(CqvKernel::kSaveActionId, 0));
    EXPECT_TRUE(doc.AskEnabled(CqvKernel::kRevertActionId, 0));
    // Clearing the modified flag while the name stays set is enough to disable both actions, so
    // each needs a modified document.
    doc.GetDatabase()->SetModified(false);
    EXPECT_FALSE(doc.AskEnabled(CqvKernel::kSaveActionId, 0));
    EXPECT_FALSE(doc.AskEnabled(CqvKernel::kRevertActionId, 0));
}

TEST(MainKernelIds, ProducerText) {
    struct Case {
        const char* name;
        int major, minor, release, build;
        const char* text;
    };
    const Case cases[] = {
        {"Tool", 0, 0, 0, 0, "Tool"},         {"Tool", 1, 2, 0, 3, "Tool 1.2.0.3"},
        {"Tool", 4, 0, 0, 0, "Tool 4.0"},     {"Tool", 1, 2, 3, 0, "Tool 1.2.3"},
        {"Tool", 0, 0, 0, 7, "Tool 0.0.0.7"}, {"", 1, 2, 3, 4, ""},
    };
    // One document serves all the cases, so each call must replace the previous text; the last
    // case checks that an empty name clears it.
    Document doc;
    for (const Case& c : cases) {
        doc.SetProducer(c.name, c.major, c.minor, c.release, c.build);
        EXPECT_EQ(doc.GetDatabase()->GetAuthor(), CqvString(c.text)) << c.text;
    }
}

TEST(MainKernelIds, FindProgramFileResolvesAgainstTheProgramFolder) {
    // Programs are looked up as applications, as the converter runs do.
    constexpr std::uint32_t kApplication = MakeFourCharCode("QVAP");
    Shell shell;
    CqvFileSpec missing(CqvString("no-such-program"), false, kApplication, kUnknownFileType);
    // The second argument decides whether a missing file raises a prompt. The spec is rewritten to
    // the full path in the program folder even when the lookup fails.
    EXPECT_FALSE(FindProgramFile(missing, false));
    EXPECT_TRUE(shell.events.empty());
    EXPECT_EQ(missing.GetSystemPath(), GetProgramFolder() + CqvString("no-such-program"));

    // A new spec is needed because the first now holds a full path, while the expected prompt
    // shows the bare name.
    CqvFileSpec again(CqvString("no-such-program"), false, kApplication, kUnknownFileType);
    EXPECT_FALSE(FindProgramFile(again, true));
    EXPECT_EQ(shell.prompts, std::vector<std::string>{
                                 "Cannot find the file no-such-program\nPlease reinstall the application."});

    // The test converter is built beside this program.
    CqvFileSpec present(CqvString("tfRecordingConverter"), false, kApplication, kUnknownFileType);
    EXPECT_TRUE(FindProgramFile(present, true));
    // Prompting was allowed here, so a count still at 1 shows that a file that is found raises no
    // prompt.
    EXPECT_EQ(shell.prompts.size(), 1u);
}
