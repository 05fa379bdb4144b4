// A frame without caption inside another window (a dialog, a page) that
// holds one view made from a registered view class for a document.
#pragma once

#include "foundation/geometry/CqvRect.h"

#include <QMainWindow>

#include <string>

class CbnView;
class CpfQtWndHost;
class CqvDocument;
class CqvView;

// What a view is made from: the view class's registered name, the document
// and the frame that is current while it is made.
struct CtkCreateContext {
    std::string viewClass;
    CqvDocument* document = nullptr;
    QWidget* frame = nullptr;
};

class CtkViewContainer : public QMainWindow {
public:
    // Id of the first pane of a frame.
    static constexpr int kFirstPaneId = 0xE900;

    CtkViewContainer();
    ~CtkViewContainer() override;
    CtkViewContainer(const CtkViewContainer&) = delete;
    CtkViewContainer& operator=(const CtkViewContainer&) = delete;

    // Fills the parent's client area (control id -1) or takes the place of
    // the parent's dialog item with that id. Without a context one is made
    // from the class and document; without a view class no view is made.
    // False when the item is missing or the view cannot be made.
    bool Create(QWidget* parent, int controlId, const std::string& viewClass, CqvDocument* document,
                const CtkCreateContext* context = nullptr);
    void Show(bool show);
    void Hide() { Show(false); }
    void Move(const CqvRect& rect);
    CqvView* GetView() const;
    CbnView* GetViewWindow() const { return m_view; }
    const CtkCreateContext& GetContext() const { return m_context; }
    // The view's window goes first; the container itself is deleted with it.
    virtual void DestroyWindow();

protected:
    // Whether destroying the window deletes the object.
    virtual bool DeletesItselfOnDestroy() const { return true; }

private:
    bool CreateClient();

    CtkCreateContext m_context;
    CbnView* m_view = nullptr;
    CpfQtWndHost* m_host = nullptr;
};
