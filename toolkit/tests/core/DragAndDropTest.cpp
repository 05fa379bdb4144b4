/*
 * Drives drags through test panes and the shared drag manager, and checks which pane is offered
 * the object, which one receives it, which cursor shows and that the object is deleted exactly
 * once. Deletions are counted in an int owned by the test, because the object is gone when the
 * count is read. The manager outlives each test, so a test that starts a drag must also end it.
 */
#include "ToolkitTestSupport.h"

#include "toolkit/core/CqvDragEvent.h"
#include "toolkit/core/CqvDragManager.h"
#include "toolkit/core/CqvDragTool.h"
#include "toolkit/core/CtkDragObject.h"

#include <gtest/gtest.h>

namespace {

class CountingDragObject : public CtkDragObject {
public:
    explicit CountingDragObject(int* deletions) : m_deletions(deletions) {}
    ~CountingDragObject() override { ++*m_deletions; }

private:
    int* m_deletions;
};

class DropPane : public TestPane {
public:
    DropPane(bool accepts, RECT rect) : TestPane(nullptr, rect), accepts(accepts) {}
    bool CanAcceptDrop(CqvDragEvent& event) override {
        ++offers;
        lastObject = event.GetDragObject();
        return accepts;
    }
    void AcceptDrop(CqvDragEvent& event) override {
        ++drops;
        // The cast holds because the object dragged here derives from CtkDragObject. The payload
        // is read now, since the object is deleted once the drag ends.
        payload = static_cast<CtkDragObject*>(event.GetDragObject())->GetPayload();
    }
    bool accepts;
    int offers = 0;
    int drops = 0;
    void* payload = nullptr;
    CqvDragObject* lastObject = nullptr;
};

TEST(DragAndDrop, DropsAndCursors) {
    const struct {
        const char* name;
        CqvPoint release; // in the source pane
        int acceptingDrops;
    } cases[] = {
        {"over a pane that accepts", CqvPoint(210, 10), 1},
        {"over a pane that refuses", CqvPoint(410, 10), 0},
        {"outside every pane", CqvPoint(900, 900), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowLayerScope scope;
        RecordingTool tool;
        TestPane source(&tool, RECT{0, 0, 100, 100});
        DropPane accepting(true, RECT{200, 0, 300, 100});
        DropPane refusing(false, RECT{400, 0, 500, 100});
        int deletions = 0;
        int element = 0;

        source.Send(WM_LBUTTONDOWN, MK_LBUTTON, 10, 10);
        auto* object = new CountingDragObject(&deletions);
        object->SetPayload(&element);
        object->StartDrag();
        ASSERT_TRUE(CqvDragManager::GetInstance().IsDragging());
        // Empties the log of what the press left, so that anything found in it later is an event
        // the drag let through.
        tool.ownLog.clear();

        source.Send(WM_MOUSEMOVE, MK_LBUTTON, 410, 10);
        // Point 410 lies in the refusing pane (400 to 500) and gives 804, the object's cursor 0;
        // 210 lies in the accepting one (200 to 300) and gives 10021, cursor 1.
        EXPECT_EQ(source.cursors.back(), 804);
        source.Send(WM_MOUSEMOVE, MK_LBUTTON, 210, 10);
        EXPECT_EQ(source.cursors.back(), 10021);
        EXPECT_EQ(accepting.lastObject, object);
        source.Send(WM_MOUSEMOVE, MK_LBUTTON, c.release.x, c.release.y);
        source.Send(WM_LBUTTONUP, 0, c.release.x, c.release.y);

        EXPECT_EQ(accepting.drops, c.acceptingDrops);
        EXPECT_EQ(refusing.drops, 0);
        if (c.acceptingDrops) {
            EXPECT_EQ(accepting.payload, &element);
        }
        // A refused or missed drop deletes the object too, so it must not be touched after the
        // release.
        EXPECT_EQ(deletions, 1);
        EXPECT_FALSE(CqvDragManager::GetInstance().IsDragging());
        EXPECT_EQ(CqvDragManager::GetInstance().GetDragObject(), nullptr);
        EXPECT_TRUE(tool.ownLog.empty()) << "the drag tool took every event";
        EXPECT_EQ(CpfWnd::GetCapture(), nullptr);
    }
}

TEST(DragAndDrop, ObjectDefaults) {
    CqvDragObject plain;
    CtkDragObject toolkit;
    const std::int32_t expected[] = {804, 10021, 10020, 10022};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(plain.GetCursorId(i), -1);
        EXPECT_EQ(toolkit.GetCursorId(i), expected[i]);
    }
    EXPECT_EQ(toolkit.GetCursorId(4), -1);
    EXPECT_STREQ(CqvDragManager::GetInstance().GetDragTool()->GetClassName(), "CqvDragTool");
}

TEST(DragAndDrop, ANewDragReplacesAnUnfinishedOne) {
    int deletions = 0;
    auto* first = new CountingDragObject(&deletions);
    auto* second = new CountingDragObject(&deletions);
    CqvDragManager& manager = CqvDragManager::GetInstance();
    manager.BeginDrag(first);
    manager.BeginDrag(second);
    EXPECT_EQ(deletions, 1);
    manager.EndDrag();
    EXPECT_EQ(deletions, 2);
    // No drag is running any more, so this second end must delete nothing.
    manager.EndDrag();
    EXPECT_EQ(deletions, 2);
}

} // namespace
