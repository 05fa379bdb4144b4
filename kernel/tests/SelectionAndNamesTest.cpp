// Selection changes with their before and after snapshots, and element names
// changed through the main kernel: unique, undoable, refused when not allowed.
#include "MainKernelSupport.h"

#include "database/shots/CqvCameraDevice.h"
#include "database/shots/CqvLocator.h"
#include "database/elements/ElementIds.h"

using namespace mktest;

namespace {

using Ids = std::set<std::int32_t>;

// A document whose overrides refuse the name "locked" and the renaming of
// elements called "fixed".
class GuardedDocument : public Document {
public:
    using Document::Document;
    bool IsNameAllowed(std::int32_t, const CqvString& name) override { return name != "locked"; }
    // The decision rests on the name the element has at the time of the call, so renaming an
    // element to or from "fixed" changes the answer.
    bool CanRenameElement(std::int32_t id) override {
        CqvString name;
        GetElementName(id, name);
        return name != "fixed";
    }
};

// The new device is handed to the database by pointer and not deleted here; tests refer to it
// afterwards only by the returned id.
std::int32_t AddDevice(Document& doc, const char* name) {
    auto* device = new CqvCameraDevice;
    device->SetName(name);
    return doc.GetDatabase()->AddCameraDevice(device, true);
}

std::int32_t AddLocator(Document& doc, const char* name) {
    auto* locator = new CqvLocator;
    locator->SetName(name);
    return doc.GetDatabase()->AddLocator(locator, true);
}

CqvString NameOf(Document& doc, std::int32_t id) {
    CqvString name;
    doc.GetElementName(id, name);
    return name;
}

// No element id is passed: the rename applies to whatever is selected, so callers select first.
// The qualified call picks the CqvDataServer version of SetValue, bypassing an override or
// overload in a derived class.
void SetElementNameValue(Document& doc, const char* name) {
    CqvDataControl request;
    request.Init(CqvKernel::kElementNameId, 3, 0);
    request.SetString(name);
    doc.CqvDataServer::SetValue(request);
}

} // namespace

TEST(Selection, EachChangeCarriesTheSelectionBeforeAndAfterIt) {
    Document doc;
    const std::int32_t a = AddDevice(doc, "A"), b = AddDevice(doc, "B");
    Shell shell;
    doc.SelectOnly(a);
    doc.AddToSelection(b);
    doc.ToggleSelection(a);
    doc.RemoveFromSelection(b);
    doc.AddToSelection(a);
    doc.ClearSelection();
    struct Expected {
        std::int32_t operation;
        std::int32_t kindBefore, kindAfter;
        Ids before, after;
    };
    // One row for each call above, in the same order. Toggling a while {a, b} is selected takes it
    // out and leaves {b}. Removing b then empties the set but the kind stays active, so the next
    // row starts with a kind and no ids; only ClearSelection brings the kind back to 0.
    const Expected expected[] = {
        {0, 0, kCameraDeviceKind, {}, {a}},
        {1, kCameraDeviceKind, kCameraDeviceKind, {a}, {a, b}},
        {2, kCameraDeviceKind, kCameraDeviceKind, {a, b}, {b}},
        {3, kCameraDeviceKind, kCameraDeviceKind, {b}, {}},
        {1, kCameraDeviceKind, kCameraDeviceKind, {}, {a}},
        {4, kCameraDeviceKind, 0, {a}, {}},
    };
    // Must stop the test on a mismatch, because the loop indexes the recorded notices by the
    // expected rows.
    ASSERT_EQ(shell.selections.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const CqvSelectionChangeNotifier& n = shell.selections[i];
        EXPECT_EQ(n.GetOperation(), expected[i].operation);
        EXPECT_EQ(n.GetKindBefore(), expected[i].kindBefore);
        EXPECT_EQ(n.GetKindAfter(), expected[i].kindAfter);
        EXPECT_EQ(n.GetIdsBefore(), expected[i].before);
        EXPECT_EQ(n.GetIdsAfter(), expected[i].after);
    }
}

TEST(Selection, ClearingOneKindPublishesOnlyWhenAsked) {
    Document doc;
    const std::int32_t a = AddDevice(doc, "A");
    doc.SelectOnly(a);
    // Created after the first selection, so its event list is still empty when the silent clear is
    // checked.
    Shell shell;
    doc.ClearSelectionOfKind(kCameraDeviceKind, false);
    EXPECT_TRUE(shell.events.empty());
    EXPECT_FALSE(doc.HasSelection(kCameraDeviceKind));
    doc.SelectOnly(a);
    // Drops the notice from selecting a again, leaving the clear as the only one counted below.
    shell.selections.clear();
    doc.ClearSelectionOfKind(kCameraDeviceKind, true);
    ASSERT_EQ(shell.selections.size(), 1u);
    EXPECT_EQ(shell.selections[0].GetOperation(), 4);
    EXPECT_EQ(shell.selections[0].GetIdsBefore(), Ids{a});
    EXPECT_TRUE(shell.selections[0].GetIdsAfter().empty());
}

TEST(Selection, SnapshotsCoverTheActiveKindOrEveryKind) {
    for (const bool across : {false, true}) {
        SCOPED_TRACE(across);
        Document doc(across);
        const std::int32_t device = AddDevice(doc, "A");
        const std::int32_t locator = AddLocator(doc, "L");
        doc.SelectOnly(locator);
        doc.AddToSelection(device); // the devices become the active kind
        // The mixed selection is set up before the shell exists, so exactly one notice is
        // recorded, the one from the next call.
        Shell shell;
        doc.SelectOnly(device);
        ASSERT_EQ(shell.selections.size(), 1u);
        const CqvSelectionChangeNotifier& n = shell.selections[0];
        // Across kinds, SelectOnly also clears the locators.
        EXPECT_EQ(n.GetIdsBefore(), across ? (Ids{device, locator}) : (Ids{device}));
        EXPECT_EQ(n.GetIdsAfter(), Ids{device});
        // Without the flag the locator stays selected although neither snapshot lists it: an id
        // absent from a snapshot may still be selected under another kind.
        EXPECT_EQ(doc.IsSelected(locator), !across);
    }
}

TEST(ElementNames, TwoSelectedElementsRenamedAlikeGetUniqueNamesAndOneUndoRestoresBoth) {
    Document doc;
    const std::int32_t a = AddDevice(doc, "A"), b = AddDevice(doc, "B");
    doc.SelectOnly(a);
    doc.AddToSelection(b);
    // Adding devices may have set the flag; resetting it ties the later IsModified check to the
    // rename.
    doc.GetDatabase()->SetModified(false);
    Shell shell;
    SetElementNameValue(doc, "cam");
    // Compared as a set, so the test does not depend on which of the two elements gets the plain
    // name and which the suffix.
    EXPECT_EQ((std::set<std::string>{NameOf(doc, a).ToCharString(), NameOf(doc, b).ToCharString()}),
              (std::set<std::string>{"cam", "cam_2"}));
    EXPECT_TRUE(doc.GetDatabase()->IsModified());
    EXPECT_EQ(std::count_if(shell.events.begin(), shell.events.end(),
                            [](const Shell::Event& e) { return e.classId == 1000011; }),
              2);
    ASSERT_EQ(doc.GetUndoCount(), 2);

    // The rename left two undo entries, one for each element, but they form one group, so a single
    // step takes back both and moves both to the redo side.
    doc.UndoGroups(1);
    EXPECT_EQ(NameOf(doc, a), CqvString("A"));
    EXPECT_EQ(NameOf(doc, b), CqvString("B"));
    EXPECT_EQ(doc.GetRedoCount(), 2);
    // The released names are free again: redo gives the same two.
    doc.RedoGroups(1);
    EXPECT_EQ((std::set<std::string>{NameOf(doc, a).ToCharString(), NameOf(doc, b).ToCharString()}),
              (std::set<std::string>{"cam", "cam_2"}));
}

TEST(ElementNames, ARefusedNameIsShownOnceAndChangesNothing) {
    GuardedDocument doc;
    const std::int32_t a = AddDevice(doc, "A"), b = AddDevice(doc, "B");
    // Two validating widgets: only the first shows the message.
    Shell first, second;
    // The first round has one element selected, the second two; a refusal gives one message in
    // either case, not one per element.
    for (const bool both : {false, true}) {
        SCOPED_TRACE(both);
        first.refusals.clear();
        second.refusals.clear();
        doc.SelectOnly(a);
        if (both)
            doc.AddToSelection(b);
        SetElementNameValue(doc, "locked");
        EXPECT_EQ(first.refusals, std::vector<std::string>{"\"locked\" is a reserved keyword."});
        EXPECT_TRUE(second.refusals.empty());
        EXPECT_EQ(NameOf(doc, a), CqvString("A"));
        EXPECT_EQ(NameOf(doc, b), CqvString("B"));
        // A refused rename must leave no undo entry, or the user would get an undo step that does
        // nothing.
        EXPECT_EQ(doc.GetUndoCount(), 0);
    }
}

TEST(ElementNames, TheNameValueFollowsTheActiveSelection) {
    GuardedDocument doc;
    // With nothing selected the value still answers, with a placeholder text and disabled.
    CqvDataControl empty = doc.AskValue(CqvKernel::kElementNameId, 0);
    EXPECT_EQ(empty.GetString(), CqvString("Element Name"));
    EXPECT_FALSE(empty.IsEnabled());

    const std::int32_t a = AddDevice(doc, "A"), fixed = AddDevice(doc, "fixed");
    doc.SelectOnly(a);
    CqvDataControl one = doc.AskValue(CqvKernel::kElementNameId, 0);
    EXPECT_EQ(one.GetString(), CqvString("A"));
    EXPECT_TRUE(one.IsEnabled());
    EXPECT_FALSE(one.IsReadOnly());
    doc.SelectOnly(fixed);
    CqvDataControl locked = doc.AskValue(CqvKernel::kElementNameId, 0);
    EXPECT_EQ(locked.GetString(), CqvString("fixed"));
    EXPECT_FALSE(locked.IsEnabled());
    EXPECT_TRUE(locked.IsReadOnly());
}

TEST(ElementNames, RenamingAMissingElementDoesNothing) {
    Document doc;
    Shell shell;
    // Starts non-empty so that the first failed lookup shows the output being cleared; a caller
    // cannot keep a fallback text in it.
    CqvString name("kept");
    // A device id with no device behind it, a negative id, and an id with 9 in its kind byte and a
    // zero index.
    for (std::int32_t id :
         {std::int32_t{(kCameraDeviceKind << 24) | 9}, std::int32_t{-1}, std::int32_t{9 << 24}}) {
        EXPECT_FALSE(doc.GetElementName(id, name));
        EXPECT_TRUE(name.IsEmpty());
        doc.SetElementName(id, "x");
    }
    // Checked after the loop, since the rename calls return nothing to test: no event and no
    // modified flag may come from them.
    EXPECT_TRUE(shell.events.empty());
    EXPECT_FALSE(doc.GetDatabase()->IsModified());
}
