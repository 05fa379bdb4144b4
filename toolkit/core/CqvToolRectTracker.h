// The rubber-band tool: the rectangle tracker as a tool. It draws over the
// picture its pane shows (its draws-with-content option is clear), so only
// the band is erased and redrawn while it is tracked; the final redraw after
// the release draws the pane afresh.
#pragma once

#include "toolkit/core/CqvTool.h"
#include "toolkit/core/IqvToolRectTracker.h"

class CqvToolRectTracker : public IqvToolRectTracker, public CqvTool {
public:
    CqvToolRectTracker();
    ~CqvToolRectTracker() override;

    const char* GetClassName() const override { return "CqvToolRectTracker"; }
    bool AcceptsEvent(const CqvToolEvent& event) override { return IqvToolRectTracker::AcceptsEvent(event); }
    std::int32_t GetCursor(const CqvToolEvent& event) override {
        return IqvToolRectTracker::GetCursor(event);
    }
    void OnButtonDown(const CqvToolEvent& event) override { Update(event); }
    void OnMouseDrag(const CqvToolEvent& event) override { Update(event); }
    void OnButtonUp(const CqvToolEvent& event) override { HandleEvent(event); }
    void Paint(Cqv2DDraw* draw) override { Draw(draw); }
    void DrawInView(CqvView* view) override { DrawGL(view); }

    // The button went up: End, then with exclusive-or drawing the pane is
    // redrawn whole (the draws-with-content option set meanwhile).
    void HandleEvent(const CqvToolEvent& event);
};
