// An element of the user interface bound to a data id of the widget server:
// it shows the value the data server answers and sends its own value back.
#pragma once

#include <cstdint>

class CqvDataControl;
class CqvWidgetContainer;
class CqvWidgetServer;

class CqvWidget {
public:
    CqvWidget();
    CqvWidget(const CqvWidget&) = delete;
    CqvWidget& operator=(const CqvWidget&) = delete;
    // Unregisters from the widget server.
    virtual ~CqvWidget();

    virtual CqvWidgetContainer* GetContainer() = 0;
    virtual CqvWidgetServer* GetWidgetServer() const;
    // The item index of the widget's requests for a data id.
    virtual std::int32_t GetItemIndex(std::int32_t dataId = -1) const;
    // Whether the answered index (of a request for dataId) is this widget's item.
    virtual bool IsItemIndex(std::int32_t dataId, std::int32_t index) const;
    // True: the widget needs no further request for this refresh.
    virtual bool IsAnswered(std::int32_t dataId, std::int32_t index) const;
    virtual std::int32_t GetContext() const;
    virtual bool IsVisible();
    virtual bool IsEnabled();
    virtual bool TakeFocus();
    virtual bool SelectAllText();
    virtual void SetEnabled(bool on) = 0;
    virtual void SetVisible(bool on) = 0;
    virtual bool SendsOnFocusLoss() const;
    virtual bool AlwaysRefresh() const;
    virtual void RequestRefresh(std::uint32_t mask);
    virtual void BeginRefresh();
    virtual void OnFirstRefresh();
    // Reads the answered value from the current data control.
    virtual void UpdateValue();
    // Takes the answer in the current data control for the aspects in mask.
    virtual void Refresh(std::uint32_t mask);
    // Writes the widget's value into the current data control; true when it is to be sent.
    virtual bool StoreValue();
    // Runs on the widget that gains the keyboard focus.
    virtual void OnFocusFrom(CqvWidget* previous);
    virtual void OnRegistered(CqvWidgetServer* server, std::int32_t group);
    virtual void OnUnregistered();

    void Register(CqvWidgetServer* server, std::int32_t parameter, std::int32_t dataId, std::int32_t group,
                  std::int32_t commandId, std::int32_t itemIndex);
    void Unregister();
    // The request on top of the widget server's stack; null without one.
    CqvDataControl* GetCurrentControl() const;
    void FillControl();
    // False when the widget has no command id.
    bool FillCommandControl();
    void SendToServer();
    void CommitGroupOnFocusLoss(CqvWidget* newFocus);
    // OnFirstRefresh, only the first time when refresh-once is set.
    void RunFirstRefresh();

    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }
    std::int32_t GetParameter() const { return m_parameter; }
    void SetParameter(std::int32_t parameter) { m_parameter = parameter; }
    std::int32_t GetDataId() const { return m_dataId; }
    void SetDataId(std::int32_t id) { m_dataId = id; }
    std::int32_t GetCommandId() const { return m_commandId; }
    void SetCommandId(std::int32_t id) { m_commandId = id; }
    void SetItemIndex(std::int32_t index) { m_itemIndex = index; }
    std::int32_t GetGroup() const { return m_group; }
    void SetContext(std::int32_t context) { m_context = context; }
    bool GetRefreshOnce() const { return m_refreshOnce; }
    void SetRefreshOnce(bool once) { m_refreshOnce = once; }
    // Creation order: the widget order of the server's sets.
    std::uint64_t GetSerial() const { return m_serial; }

    // The last group approval asked on a focus change (true at start).
    static bool GetLastApproval();

    // The names the window layer was written with.
    std::int32_t GetParam(int = 0) const { return m_parameter; }

private:
    bool m_dirty = false;
    CqvWidgetServer* m_server = nullptr;
    std::int32_t m_parameter = -1;
    std::int32_t m_dataId = -1;
    std::int32_t m_commandId = -1;
    std::int32_t m_itemIndex = -1;
    std::int32_t m_group = -1;
    std::int32_t m_context = -1;
    bool m_refreshOnce = false;
    bool m_firstRefreshPending = true;
    std::uint64_t m_serial;
};
