// Shows an owner-drawn widget as a popup next to an owner widget. Placement 4
// puts it under the owner, kept inside the owner's parent.
#pragma once

class CgdWidget;

class CgdPopup {
public:
    CgdPopup() = default;
    CgdPopup(const CgdPopup&) = delete;
    CgdPopup& operator=(const CgdPopup&) = delete;
    virtual ~CgdPopup();

    void SetPlacement(int placement) { m_placement = placement; }
    int GetPlacement() const { return m_placement; }
    void SetLayoutFirst(bool on) { m_layoutFirst = on; }
    // The widget that owns the popup; it stands for the popup in focus notices.
    CgdWidget* GetOwner() const { return m_owner; }
    CgdWidget* GetWidget() const { return m_widget; }

    bool Show(CgdWidget* widget, CgdWidget* owner);
    // Hides the widget; runs once.
    void Close();

private:
    int m_placement = 4;
    bool m_layoutFirst = false;
    bool m_closed = false;
    CgdWidget* m_widget = nullptr;
    CgdWidget* m_owner = nullptr;
};
