// A tool bar of the frame that hosts one owner-drawn widget and sizes itself
// from the widget. A bar that fits the frame's width spans the frame when
// docked and always has a row of its own.
#pragma once

#include "foundation/geometry/CqvSize.h"
#include "foundation/text/CqvString.h"

#include <QToolBar>

#include <cstdint>
#include <memory>

class CgdWidget;
class CpfQtWndHost;
class QMainWindow;

class CtkControlBar : public QToolBar {
public:
    // Bar style bits.
    static constexpr std::uint32_t kSizeFixed = 0x2;
    static constexpr std::uint32_t kSizeDynamic = 0x4;
    static constexpr std::uint32_t kHideInPlace = 0x8;
    static constexpr std::uint32_t kFlyBy = 0x20;
    static constexpr std::uint32_t kBorderLeft = 0x100;
    static constexpr std::uint32_t kBorderTop = 0x200;
    static constexpr std::uint32_t kBorderRight = 0x400;
    static constexpr std::uint32_t kBorderBottom = 0x800;
    static constexpr std::uint32_t kBarStyleMask = 0x40FFFF;
    // The standard tool bar's id.
    static constexpr int kStandardToolBarId = 0xE800;

    // Modes of the layout procedure.
    static constexpr std::uint32_t kStretch = 0x1;
    static constexpr std::uint32_t kHorizontal = 0x2;
    static constexpr std::uint32_t kMostRecentWidth = 0x4;
    static constexpr std::uint32_t kDockedHorizontally = 0x8;
    static constexpr std::uint32_t kDockedVertically = 0x10;
    static constexpr std::uint32_t kLengthIsHeight = 0x20;
    static constexpr std::uint32_t kCommit = 0x40;

    explicit CtkControlBar(QWidget* parent = nullptr);
    ~CtkControlBar() override;
    CtkControlBar(const CtkControlBar&) = delete;
    CtkControlBar& operator=(const CtkControlBar&) = delete;

    // The widget is owned from here on (also when creation fails). False
    // when the widget's window cannot be made.
    bool Create(QMainWindow* parentFrame, CgdWidget* widget, const CqvString& caption, std::uint32_t style,
                int id, bool small = false);
    // The widget's window goes first, then the bar.
    void DestroyWindow();

    CgdWidget* GetWidget() const { return m_widget.get(); }
    int GetId() const { return m_id; }
    std::uint32_t GetBarStyle() const { return m_barStyle; }
    void SetFitFrameWidth(bool on) { m_fitFrameWidth = on; }
    bool GetFitFrameWidth() const { return m_fitFrameWidth; }
    void SetSavedSize(const CqvSize& size) { m_savedSize = size; }
    const CqvSize& GetSavedSize() const { return m_savedSize; }
    int GetMostRecentWidth() const { return m_mostRecentWidth; }
    // Docked in a frame (not floating).
    bool IsDocked() const;

    CqvSize CalcFixedLayout(bool stretch, bool horizontal);
    CqvSize CalcDynamicLayout(int length, std::uint32_t mode);
    // Sizes the hosted widget for the bar's current place.
    void RecalcLayout();
    // The widget the bar is sized from: the hosted widget or, for a widget
    // set, its current child (null when it shows none).
    CgdWidget* GetLaidOutWidget() const;

    // The object name under which the frame's saved layouts know the bar.
    static QString NameForId(int id);
    // The borders the bar style asks for: left, top, right, bottom.
    void GetBorders(int& left, int& top, int& right, int& bottom) const;

private:
    CqvSize Layout(std::uint32_t mode, int length);
    // The widest the hosted widget may be, docked in a row of the frame,
    // for the frame to keep its width and stay inside its screen's
    // available area; -1 unknown.
    int RoomAlongTheFrame(int hostWidth) const;

    std::unique_ptr<CgdWidget> m_widget;
    CpfQtWndHost* m_host = nullptr;
    int m_id = 0;
    std::uint32_t m_barStyle = 0;
    bool m_fitFrameWidth = false;
    CqvSize m_savedSize;
    // The platform's start value: as wide as a bar can be.
    int m_mostRecentWidth = 32767;
};
