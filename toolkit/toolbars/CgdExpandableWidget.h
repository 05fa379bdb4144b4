// A collapsible section of a panel: a header with an expand and a collapse
// button and the title, a separator line, and one content widget that the
// buttons hide and show. The section then fits itself and tells its parent.
#pragma once

#include "toolkit/widgets/CgdWidget.h"

#include "foundation/text/CqvString.h"

class CgdBitmapButton;
class CgdToolBarGroup;

class CgdExpandableWidget : public CgdWidget {
public:
    // Told to the parent, with the clicked button's id, after a toggle.
    static constexpr int kEventToggled = 12;

    CgdExpandableWidget();
    ~CgdExpandableWidget() override;
    const char* GetClassName() const override { return "CgdExpandableWidget"; }

    // Assigned before the window is created.
    void SetTitle(const CqvString& text) { title = text; }
    const CqvString& GetTitle() const { return title; }
    // Creates the widget as the section's content in the rectangle.
    bool SetContent(CgdWidget* widget, const CqvRect& rect);
    CgdWidget* GetContent() const { return content && FindChild(contentId) == content ? content : nullptr; }
    CgdToolBarGroup* GetHeader() const { return header; }
    CgdBitmapButton* GetExpandButton() const { return expandButton; }
    CgdBitmapButton* GetCollapseButton() const { return collapseButton; }
    int GetFirstButtonId() const { return firstButtonId; }

    void OnAttached() override;
    void OnSized(int width, int height) override;
    void OnChildEvent(int childId, int code, int x, int y, void* data) override;

protected:
    void BuildHeader();
    void Toggle(int buttonId);
    void Relayout();

    int nextChildId = 0;
    int firstButtonId = -1;
    CqvString title;
    // Children: deleted with the section's other children.
    CgdWidget* content = nullptr;
    int contentId = -1;
    CgdBitmapButton* collapseButton = nullptr;
    CgdBitmapButton* expandButton = nullptr;
    CgdToolBarGroup* header = nullptr;
};
