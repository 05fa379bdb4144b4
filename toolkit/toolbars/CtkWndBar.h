// A resizable docking panel of the frame that holds one framework window.
#pragma once

#include "foundation/text/CqvString.h"

#include <QDockWidget>

#include <memory>

class CbnWnd;
class CpfQtWndHost;
class CqvView;
class QMainWindow;

class CtkWndBar : public QDockWidget {
public:
    explicit CtkWndBar(QWidget* parent = nullptr);
    ~CtkWndBar() override;
    CtkWndBar(const CtkWndBar&) = delete;
    CtkWndBar& operator=(const CtkWndBar&) = delete;

    // The content is owned from here on; its window is made as a visible
    // child filling the panel. False when that fails.
    bool Create(QMainWindow* parentFrame, CbnWnd* content, const CqvString& caption, int id);
    // The content's window goes first.
    void DestroyWindow();

    int GetId() const { return m_id; }
    CbnWnd* GetContent() const { return m_content.get(); }
    // The content as view; null without content.
    CqvView* GetView() const;

    static QString NameForId(int id);

private:
    std::unique_ptr<CbnWnd> m_content;
    CpfQtWndHost* m_host = nullptr;
    int m_id = 0;
};
