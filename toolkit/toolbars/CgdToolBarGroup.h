// A titled group of widgets: its members sit in a box layout and a label with
// the title joins them. The group passes its children's notices on to its
// own parent, so a group nests without hiding the buttons inside it.
#pragma once

#include "toolkit/widgets/CgdWidget.h"

#include "foundation/text/CqvString.h"

class CgdStaticString;

class CgdToolBarGroup : public CgdWidget {
public:
    // The title label's id; callers' members use their own.
    static constexpr int kTitleLabelId = 10003;
    // The layout fits the group as one row.
    static constexpr int kOrientation = 1;

    CgdToolBarGroup();
    ~CgdToolBarGroup() override;
    const char* GetClassName() const override { return "CgdToolBarGroup"; }

    // Takes effect when the window is created.
    void SetTitle(const CqvString& text) { title = text; }
    const CqvString& GetTitle() const { return title; }
    // The widget into which callers add the group's members.
    CgdWidget* GetContent() const { return content; }
    CgdStaticString* GetTitleLabel() const { return titleLabel; }

    void OnAttached() override;
    void OnSized(int width, int height) override;
    void UpdateLayout() override;
    void OnChildEvent(int childId, int code, int x, int y, void* data) override;

protected:
    CqvString title;
    // A child: deleted with the group's other children.
    CgdStaticString* titleLabel = nullptr;
    CgdWidget* content = this;
};
