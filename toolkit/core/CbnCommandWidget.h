// The bridge between the window layer's command routing (menu and tool-bar
// commands and their update records) and the widget server's command ids: a
// registered command runs as a data request, and its update record takes the
// state the data server answers.
#pragma once

#include "toolkit/core/CqvCommandWidget.h"

#include "platform/win/pfWinTypes.h"

class CpfCmdUI;

class CbnCommandWidget : public CqvCommandWidget {
public:
    // Codes of OnCmdMsg.
    static constexpr int kCommand = 0;      // CN_COMMAND
    static constexpr int kUpdateCmdUI = -1; // CN_UPDATE_COMMAND_UI

    ~CbnCommandWidget() override;

    // True for every registered command id; extra is the update record for
    // kUpdateCmdUI, and must be null for a command to run.
    virtual bool OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo);

    // On the current update record; nothing outside an update.
    void EnableCommand(bool on) override;
    void CheckCommand(std::int32_t state) override;
    void CheckCommandBool(bool on) override;
    void SetCommandRadio(bool on) override;
    void SetCommandText(const CqvString& text) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    // The widget registers its command table here; none by default.
    void CommandHook() override {}
    // Copies the answer of the widget server's current request onto the
    // current update record.
    void UpdateFromServer() override;

    CpfCmdUI* GetCurrentCmdUI() const { return currentCmdUI; }

    // The names the window code was written with.
    void Enable(bool on) { EnableCommand(on); }
    void SetCheck(int state) { CheckCommand(state); }
    void SetRadio(bool on) { SetCommandRadio(on); }
    void SetText(const CqvString& text) { SetCommandText(text); }

private:
    CpfCmdUI* currentCmdUI = nullptr;
    int waitCursorSaved = -1;
};
