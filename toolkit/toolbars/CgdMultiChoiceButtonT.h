// A tool-bar button that stands for a group of commands, one shown at a time.
// A triangle in its corner marks it: pressing the triangle, or holding the
// button down, pops up a small tool bar with every command of the group and
// an expand button; expanding puts one button per command into the tool bar
// in place of this one, with a collapse button, until the group collapses.
// The shown command follows the bound data id: its answer is the key of a
// command. Made over a plain button (one picture and a text per command) and
// over a picture button (four pictures per command).
#pragma once

#include "toolkit/widgets/CgdMultiChoiceButtonData.h"

#include "foundation/geometry/CqvPoint.h"
#include "foundation/geometry/CqvRect.h"
#include "foundation/geometry/CqvSize.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CgdMCBCollapseButton;
class CgdToolBarCtrl;
class CgdWidget;
class Cqv2DDraw;
class CqvToolEvent;

template <class Button, class Command>
class CgdMultiChoiceButtonT : public Button, public CgdMultiChoiceButtonData {
public:
    // The held button opens the popup after this delay.
    static constexpr int kHoldDelay = 150;
    // Catalogue messages of the expand and collapse buttons.
    static constexpr std::int32_t kExpandMessage = 100000;
    static constexpr std::int32_t kCollapseMessage = 100001;
    // The expand button's pictures: 16-pixel images of a strip and its mask.
    static constexpr int kExpandBitmap = 814;
    static constexpr int kExpandMask = 10044;

    CgdMultiChoiceButtonT();
    ~CgdMultiChoiceButtonT() override;

    // The button size of the popup tool bar when it is made; (0, 0) keeps the bar's own.
    virtual void SetPopupButtonSize(const CqvSize& size) { popupButtonSize = size; }
    virtual bool IsExpandable() const { return expandable; }
    virtual bool IsExpanded() const { return expanded; }
    // Puts a button for the command into the tool bar at the child id
    // (-1: the next automatic one); null when it cannot.
    virtual CgdWidget* CreateToolBarButton(CgdToolBarCtrl* toolBar, const Command& command, int position) = 0;
    virtual void ShowCommand(const Command& command) = 0;

    void SetExpandable(bool on) { expandable = on; }
    // Shows the command of the key; an unknown key shows the first command
    // when none was shown yet.
    void SelectCommand(std::int32_t key);
    std::int32_t GetCurrentKey() const { return currentKey; }
    const std::map<std::int32_t, std::unique_ptr<Command>>& GetCommands() const { return commands; }
    CgdToolBarCtrl* GetPopupToolBar() const { return popupToolBar; }
    CgdMCBCollapseButton* GetCollapseButton() const { return collapseButton; }
    const std::vector<CgdWidget*>& GetExpandedWidgets() const { return expandedWidgets; }
    bool IsArrowHot() const { return arrowHot; }
    // The triangle and where a press reaches it, in client coordinates.
    const std::vector<CqvPoint>& GetTriangle() const { return triangle; }
    const CqvRect& GetArrowRect() const { return arrowRect; }

    void Expand() override;
    void Collapse() override;

    void Click() override;
    void OnCreated() override;
    void OnSized(int width, int height) override;
    void PaintContent(Cqv2DDraw* draw) override;
    void Paint(Cqv2DDraw* draw) override { PaintContent(draw); }
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnAutoRepeat(const CqvToolEvent& event) override;
    void OnMouseEnter(CqvPoint point) override;
    void OnMouseHover(CqvPoint point) override;
    void UpdateValue() override;

protected:
    // A later command under the same key replaces the earlier one.
    void FileCommand(std::int32_t key, std::unique_ptr<Command> command);

private:
    bool InArrow(CqvPoint point) const;
    void ComputeTriangle();
    CgdToolBarCtrl* MakePopupToolBar();
    void OpenPopupToolBar();
    // Lays the tool bar, its parent and the control bar holding them out anew.
    void Relayout(CgdToolBarCtrl* toolBar);

    CgdToolBarCtrl* popupToolBar = nullptr;
    std::int32_t currentKey = -1;
    CqvSize popupButtonSize{0, 0};
    std::map<std::int32_t, std::unique_ptr<Command>> commands;
    bool expandable = true;
    bool expanded = false;
    bool arrowHot = false;
    std::vector<CqvPoint> triangle;
    CqvRect arrowRect;
    std::vector<CgdWidget*> expandedWidgets;
    CgdMCBCollapseButton* collapseButton = nullptr;
    int collapseId = -1;
};
