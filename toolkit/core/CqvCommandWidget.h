// A widget with a table of user-interface command ids: each command maps to a
// data id and a value, so that running or updating it becomes a data request.
#pragma once

#include "toolkit/core/CqvWidget.h"

#include "foundation/text/CqvString.h"

#include <cstdint>
#include <map>

class CqvCommandWidget : public CqvWidget {
public:
    struct CommandEntry {
        std::int32_t dataId = -1;
        std::int32_t value = -1;
        // Show the wait cursor while the command runs.
        unsigned char flag = 0;
    };

    ~CqvCommandWidget() override;

    CqvWidgetContainer* GetContainer() override;
    void Refresh(std::uint32_t mask) override;
    void SetEnabled(bool on) override;
    void SetVisible(bool on) override;

    virtual bool ExecuteCommand(std::int32_t commandId, std::int32_t parameter);
    virtual bool UpdateCommand(std::int32_t commandId, std::int32_t parameter);
    virtual void BeginWaitCursor();
    virtual void EndWaitCursor();
    virtual void EnableCommand(bool on);
    virtual void CheckCommand(std::int32_t state);
    virtual void CheckCommandBool(bool on);
    virtual void SetCommandRadio(bool on);
    virtual void SetCommandText(const CqvString& text);
    virtual void ExecuteData(std::int32_t dataId, std::int32_t value, bool waitCursor);
    virtual void UpdateData(std::int32_t dataId, std::int32_t value);
    // Registers the widget's command table.
    virtual void CommandHook() = 0;
    virtual void UpdateFromServer() = 0;

    void RegisterCommand(std::int32_t commandId, std::int32_t dataId, std::int32_t value);
    // Created empty when absent.
    CommandEntry& GetCommandEntry(std::int32_t commandId);
    bool HasCommand(std::int32_t commandId) const;
    bool IsCommandData(std::int32_t dataId) const;
    // ExecuteCommand, else the table entry's ExecuteData; true when handled.
    bool OnCommand(std::int32_t commandId, std::int32_t parameter, std::int32_t extra = 0);
    // UpdateCommand, else the table entry's UpdateData; true when handled.
    bool OnUpdateCommand(std::int32_t commandId, std::int32_t parameter);

private:
    std::map<std::int32_t, CommandEntry> m_commands;
};
