// A card container: of its children only the current one shows, filling the
// set. Bound to a data id, it shows the child whose id is the answered choice.
#pragma once

#include "toolkit/widgets/CgdWidget.h"

class CgdWidgetSet : public CgdWidget {
public:
    CgdWidgetSet();
    const char* GetClassName() const override { return "CgdWidgetSet"; }

    // False for the current id or an id no child has; nothing changes then.
    bool ShowChild(int childId);
    // Creates the widget as a child over the whole set.
    bool AddChild(CgdWidget* widget, int childId);
    using CgdWidget::AddChild;
    // Destroys the child of that id.
    void RemoveChild(int childId);
    using CgdWidget::RemoveChild;
    int GetCurrentChild() const { return m_current; }

    void UpdateValue() override;
    bool StoreValue() override;
    void OnSized(int width, int height) override;
    void PaintBackground(const CqvRect& rect) override;

private:
    int m_current = -1;
};
