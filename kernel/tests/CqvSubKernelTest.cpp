/*
 * Checks that attached sub-kernels share one main kernel, database, action manager and data
 * server, and that an unattached or detached one answers null and drops its actions. A small
 * document object inherits the data server, the main kernel and two sub-kernels, so pointers to
 * different bases must lead to the same state. Actions enter through either sub-kernel, run in the
 * main kernel's manager and find the value they change through the shared handler. Requests travel
 * by id from the data server to the sub-kernel that registered it, and change notices go on to the
 * widget server.
 */
#include "kernel/kernels/CqvSubKernel.h"
#include "database/document/CqvDatabase.h"
#include "kernel/data/CqvActionManager.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvKernel.h"

#include "RecordingWidgetServer.h"
#include "TestActions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// One int stands behind all its ids: SetValue and GetValue do not look at which id was asked, so
// 77 sent to 4000010 would also be read back from 4000009.
class ShotsKernel : public CqvSubKernel {
public:
    // The six numbers are three ascending pairs of bounds. The tests send values to 4000009 and
    // 4000010, between the second pair, and ask 4000075, between the third pair, as an action.
    void RegisterIds() override { RegisterIdRanges(4000000, 4000007, 4000008, 4000073, 4000074, 4000086); }
    void SetValue(CqvDataControl& r) override {
        // Stored before the notice goes out, so a listener that asks back while being notified
        // reads the new value.
        value = r.GetInt();
        NotifyDataChanged(r.GetId(), 31);
    }
    void GetValue(CqvDataControl& r) override { r.SetInt(value); }
    int value = 0;
};

class ProgressKernel : public CqvSubKernel {
public:
    void RegisterIds() override { RegisterIdRanges(3000000, 3000001, 3000002, 3000012, 3000013, 3000014); }
};

// A document kernel in miniature: the data server and several sub-kernels in
// one object, with one action handler shared by all of them.
class Document : public CqvDataServer, public CqvKernel, public ShotsKernel, public ProgressKernel {
public:
    Document() {
        // The handler has to be the whole object, because the actions cast from it to the
        // sub-kernel they need.
        SetActionHandler(this);
        // Attach is qualified because several bases have one. The main kernel is attached to
        // itself, the others to it. Attaching also registers the ids: no test calls RegisterIds on
        // an attached kernel, yet its ids are answered.
        CqvKernel::Attach(this, this, nullptr);
        ShotsKernel::Attach(this, this, nullptr);
        ProgressKernel::Attach(this, this, nullptr);
    }
};

// An action that finds its sub-kernel through the handler.
class CtstSetShotValueAction : public CtstEditAction {
public:
    CtstSetShotValueAction(ActionJournal* j, int value) : CtstEditAction(j, "set"), m_value(value) {}
    void Do() override {
        CtstEditAction::Do();
        // A cast across to a sibling base, which works because the handler is a Document at run
        // time. With a handler that holds no ShotsKernel it gives null, and the assertion leaves
        // Do before anything changes.
        auto* shots = dynamic_cast<ShotsKernel*>(GetHandler());
        ASSERT_NE(shots, nullptr);
        // Read when the action runs, not when it is built, because an earlier action may have
        // changed the value: after 5 and then 6, the second action holds 5.
        m_old = shots->value;
        shots->value = m_value;
    }
    void Undo() override {
        CtstEditAction::Undo();
        dynamic_cast<ShotsKernel*>(GetHandler())->value = m_old;
    }

private:
    int m_value, m_old = 0;
};

} // namespace

TEST(SubKernel, UnattachedAnswersNullAndForwardsNothing) {
    ActionJournal journal;
    ShotsKernel k;
    EXPECT_EQ(k.GetMainKernel(), nullptr);
    EXPECT_EQ(k.GetPreferencesKernel(), nullptr);
    EXPECT_EQ(k.GetDatabase(), nullptr);
    EXPECT_EQ(std::as_const(k).GetDatabase(), nullptr);
    EXPECT_EQ(k.GetDataServer(), nullptr);
    EXPECT_EQ(k.GetWidgetServer(), nullptr);
    k.RegisterIds(); // no server: registers nowhere
    k.NotifyDataChanged(4000009, 31);
    // PerformAction takes over the action even when there is no manager to run it, so the caller
    // must not delete it afterwards.
    k.PerformAction(new CtstEditAction(&journal, "lost"), false);
    k.PerformAction(new CtstEditAction(&journal, "lost now"), true);
    EXPECT_TRUE(journal.calls.empty());    // never run
    EXPECT_TRUE(journal.AllDeletedOnce()); // but not leaked either
    EXPECT_EQ(k.GetCurrentAction(), nullptr);
    // Zero means that no sub-transaction was opened; attached kernels number theirs from 1. The
    // calls below have no result to check and only need to return without a manager.
    EXPECT_EQ(k.BeginSubTransaction(), 0);
    k.BeginActionGroup("x");
    k.EndActionGroup();
    k.AbortActionGroup();
    k.CommitCurrentAction();
    k.CancelCurrentAction();
    k.EndSubTransaction();
    k.CancelSubTransaction();
}

TEST(SubKernel, MainKernelOwnsTheActionManager) {
    CqvKernel kernel;
    EXPECT_EQ(kernel.GetActionManager().GetMaxDepth(), 1000000u);
    CqvActionHandler handler;
    kernel.SetActionHandler(&handler);
    EXPECT_EQ(kernel.GetActionManager().GetHandler(), &handler);
    ASSERT_NE(kernel.GetDatabase(), nullptr);
    EXPECT_TRUE(kernel.GetDatabase()->IsManagingNames());
    EXPECT_EQ(kernel.GetDatabaseConst(), kernel.GetDatabase());
}

TEST(SubKernel, ForwardersReachTheOneManagerWithTheOneHandler) {
    // Declared outside the block so that it outlives the document, whose destruction deletes the
    // actions still held in the history.
    ActionJournal journal;
    {
        Document doc;
        CqvActionManager& manager = doc.GetActionManager();
        // Base references pick one sub-kernel's forwarders; calling GetDatabase on the document
        // itself would be ambiguous.
        ShotsKernel& shots = doc;
        ProgressKernel& progress = doc;
        CqvActionHandler* handler = &doc;
        EXPECT_EQ(manager.GetHandler(), handler);
        EXPECT_EQ(shots.GetMainKernel(), static_cast<CqvKernel*>(&doc));
        // Every sub-kernel reaches the one database of the main kernel.
        CqvDatabase* database = static_cast<CqvKernel&>(doc).GetDatabase();
        EXPECT_EQ(shots.GetDatabase(), database);
        EXPECT_EQ(std::as_const(progress).GetDatabase(), database);
        EXPECT_EQ(progress.GetDataServer(), static_cast<CqvDataServer*>(&doc));

        shots.BeginActionGroup("Set Twice");
        shots.PerformAction(new CtstSetShotValueAction(&journal, 5), false);
        // Goes through the progress kernel but still changes the shots value, since the action
        // looks for its target in the handler and not in the kernel that passed it on.
        progress.PerformAction(new CtstSetShotValueAction(&journal, 6), false);
        shots.EndActionGroup();
        EXPECT_EQ(shots.value, 6);
        // The undo count counts actions, while the labels count groups: two actions, one label.
        EXPECT_EQ(manager.GetUndoCount(), 2);
        std::vector<CqvString> labels;
        manager.ListUndoLabels(labels, -1);
        EXPECT_EQ(labels, std::vector<CqvString>{"Set Twice"});

        // An interactive action through one sub-kernel, finished through another.
        auto* drag = new CtstSetShotValueAction(&journal, 9);
        // After SetReady the action stays the current one when PerformAction returns, until some
        // sub-kernel commits or cancels it.
        drag->SetReady();
        shots.PerformAction(drag, false);
        EXPECT_EQ(progress.GetCurrentAction(), drag);
        progress.CancelCurrentAction();
        EXPECT_EQ(shots.value, 6);
        drag = new CtstSetShotValueAction(&journal, 10);
        drag->SetReady();
        shots.PerformAction(drag, false);
        progress.CommitCurrentAction();
        // The cancelled drag left no entry and the committed one did: 2 + 1 = 3.
        EXPECT_EQ(manager.GetUndoCount(), 3);

        // The value goes 10, 11 in sub-transaction 1, 12 in sub-transaction 2, back to 11 when
        // that one is cancelled, and back to 10 when the group is aborted. Ended sub-transactions
        // still count, so the second is number 2. The aborted group adds nothing to the undo
        // count.
        shots.BeginActionGroup("");
        EXPECT_EQ(shots.BeginSubTransaction(), 1);
        shots.PerformAction(new CtstSetShotValueAction(&journal, 11), false);
        shots.EndSubTransaction();
        EXPECT_EQ(progress.BeginSubTransaction(), 2);
        shots.PerformAction(new CtstSetShotValueAction(&journal, 12), false);
        progress.CancelSubTransaction();
        EXPECT_EQ(shots.value, 11);
        progress.AbortActionGroup();
        EXPECT_EQ(shots.value, 10);
        EXPECT_EQ(manager.GetUndoCount(), 3);

        // With true as second argument the action runs but is not recorded, so the count stays at
        // 3.
        shots.PerformAction(new CtstSetShotValueAction(&journal, 13), true);
        EXPECT_EQ(shots.value, 13);
        EXPECT_EQ(manager.GetUndoCount(), 3);
    }
    EXPECT_TRUE(journal.AllDeletedOnce());
}

TEST(SubKernel, RequestsAndNoticesOfADocument) {
    // Outlives the document, so that the last check can see the data server's destruction clear
    // the link.
    RecordingWidgetServer widgets;
    {
        Document doc;
        widgets.SetDataServer(&doc);
        CqvDataServer& server = doc;
        server.SendValue(4000009, 0);
        CqvDataControl r;
        r.Init(4000010);
        r.SetInt(77);
        server.SetValue(r);
        EXPECT_EQ(server.AskValue(4000010, 0).GetInt(), 77);
        // Answered as disabled, which differs from the unserved replies below.
        EXPECT_FALSE(server.AskValue(4000075, 0).IsEnabled()); // an action nobody enabled
        EXPECT_TRUE(server.AskValue(3000003, 0).IsUnserved()); // progress answers nothing yet
        EXPECT_TRUE(server.AskValue(3000012, 0).IsUnserved()); // a bound
        // One notice for each value set, 0 and then 77; the requests add none.
        EXPECT_EQ(widgets.notices,
                  (std::vector<RecordingWidgetServer::Notice>{{'D', 4000009, 31}, {'D', 4000010, 31}}));
        // The widget server was linked after the constructor had attached the sub-kernels, yet
        // they find it.
        EXPECT_EQ(static_cast<ShotsKernel&>(doc).GetWidgetServer(), &widgets);
    }
    EXPECT_EQ(widgets.GetServer(), nullptr);
}

TEST(SubKernel, DetachReleasesTheDocument) {
    ActionJournal journal;
    CqvDataServer server;
    CqvKernel main;
    ShotsKernel shared;
    shared.Attach(&main, &server, nullptr);
    EXPECT_EQ(shared.GetMainKernel(), &main);
    EXPECT_EQ(shared.GetDatabase(), main.GetDatabase());
    shared.Detach();
    EXPECT_EQ(shared.GetMainKernel(), nullptr);
    EXPECT_EQ(shared.GetDatabase(), nullptr);
    EXPECT_EQ(shared.GetDataServer(), nullptr);
    // The former main kernel must not receive this action: it is deleted unrun and that kernel's
    // undo count stays 0.
    shared.PerformAction(new CtstEditAction(&journal, "after"), false);
    EXPECT_EQ(main.GetActionManager().GetUndoCount(), 0);
    EXPECT_TRUE(journal.AllDeletedOnce());
    // The server keeps its registrations; the owner of both decides their lifetimes.
    shared.value = 3;
    // Detach leaves the ids in the server, so this request still calls GetValue on the detached
    // kernel, which must therefore still exist.
    EXPECT_EQ(server.AskValue(4000009, 0).GetInt(), 3);
}
