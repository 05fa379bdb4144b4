// A frame window whose client is one splitter with up to four views, with the
// commands that arrange them: one view, two side by side, two stacked, four,
// and the toggle between one view and the arrangement used before it.
#pragma once

#include "toolkit/frames/CgdSplitter.h"
#include "toolkit/frames/CtkFrameWnd.h"

#include <string>
#include <vector>

class CpfQtWndHost;
class CqvView;

class CtkSplitFrame : public CtkFrameWnd {
public:
    static constexpr UINT kSingleViewCommand = 805;
    static constexpr UINT kSideBySideCommand = 807;
    static constexpr UINT kStackedCommand = 809;
    static constexpr UINT kFourViewsCommand = 810;
    static constexpr UINT kToggleSingleViewCommand = 811;
    // The child id of the client.
    static constexpr int kClientId = 0xE900;

    // The splitter is made as the frame's client at once.
    explicit CtkSplitFrame(std::string settingsPath = std::string(),
                           int arrangement = CgdSplitter::kFourPanes);
    ~CtkSplitFrame() override;

    // Makes the splitter's window and puts it in the frame's central area;
    // true when it exists.
    virtual bool OnCreateClient();
    // The splitter tells the frame that another pane became current; nothing here.
    virtual void OnActivePaneChanged(CqvView*) {}

    CgdSplitter& GetSplitter() { return m_splitter; }
    const CgdSplitter& GetSplitter() const { return m_splitter; }
    CqvView* GetActiveView() const { return m_splitter.GetCurrentPane(); }
    CqvView* GetView(int row, int column) const { return m_splitter.GetPane(row, column); }
    // Appends the visible views; the list's new size.
    int GetViews(std::vector<CqvView*>& list) const { return m_splitter.GetVisibleViews(list); }
    // The splitter's window goes first, then the frame closes.
    void DestroyWindow();

    bool OnCommand(UINT id) override;
    bool OnUpdateCmdUI(CpfCmdUI& cmdUI) override;

protected:
    CpfCmdTarget* GetActiveViewTarget() override;

private:
    CgdSplitter m_splitter;
    CpfQtWndHost* m_host = nullptr;
};
