#include "toolkit/frames/CtkMDIFrameWnd.h"

#include <QMdiArea>

CtkMDIFrameWnd::CtkMDIFrameWnd(std::string settingsPath) : CtkFrameWndT<QMainWindow>(std::move(settingsPath)) {
    m_area = new QMdiArea(this);
    setCentralWidget(m_area);
}
