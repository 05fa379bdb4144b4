// A Qt widget that holds the widget of a window record, so that tool bars,
// dock widgets and main windows can carry the window layer's windows: the
// record fills the host (its rectangle follows every resize and hears WM_SIZE)
// and the record's widget lives inside the host, so the record's screen
// position is the host's.
#pragma once

#include <QWidget>

class CpfWnd;

class CpfQtWndHost : public QWidget {
public:
    explicit CpfQtWndHost(QWidget* parent = nullptr);
    ~CpfQtWndHost() override;

    // Takes the window (a record without parent) in; null lets go of the one
    // held. False when the backend could not realise it.
    bool SetWnd(CpfWnd* wnd);
    CpfWnd* GetWnd() const { return m_wnd; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Fit();

    CpfWnd* m_wnd = nullptr;
};
