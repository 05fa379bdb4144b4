// The multi-document frame window: its client is an area of document windows.
#pragma once

#include "toolkit/frames/CtkFrameWndT.h"

#include <QMainWindow>

class QMdiArea;

class CtkMDIFrameWnd : public CtkFrameWndT<QMainWindow> {
public:
    explicit CtkMDIFrameWnd(std::string settingsPath = std::string());
    QMdiArea* GetClientArea() const { return m_area; }

private:
    QMdiArea* m_area = nullptr;
};
