// A registered server of data ids: every sub-kernel is one. Requests for its
// ids reach it through the data server, and its change notices travel back
// through the data server to the widget server.
#pragma once

#include <cstdint>

class CqvDataControl;
class CqvDataServer;
class CqvWidgetServer_Itf;

class CqvDataServerPart {
public:
    CqvDataServerPart() = default;
    CqvDataServerPart(const CqvDataServerPart&) = delete;
    CqvDataServerPart& operator=(const CqvDataServerPart&) = delete;
    virtual ~CqvDataServerPart();

    virtual void RegisterIds() = 0;
    // The notices do nothing while no data server is set.
    virtual void NotifyActionChanged(std::int32_t id, std::uint32_t mask);
    virtual void NotifyDataChanged(std::int32_t id, std::uint32_t mask);
    virtual void NotifyCommandChanged(std::int32_t id, std::uint32_t mask);
    virtual void SetValue(CqvDataControl& request);
    virtual void GetValue(CqvDataControl& request);
    virtual void SetActionValue(CqvDataControl& request);
    virtual void GetActionValue(CqvDataControl& request);
    virtual void ApplyCommand(std::int32_t id);
    virtual void ResetCommand(std::int32_t id);
    virtual bool CanApplyCommand(std::int32_t id);

    void SetDataServer(CqvDataServer* server) { m_dataServer = server; }
    bool HasDataServer() const { return m_dataServer != nullptr; }
    CqvDataServer* GetDataServer() const { return m_dataServer; }
    // Null while no data server is set or it has no widget server.
    CqvWidgetServer_Itf* GetWidgetServer() const;

    // Register the id with this part as its server; nothing without a data server.
    void RegisterValueId(std::int32_t id);
    void RegisterActionId(std::int32_t id);
    void RegisterCommandId(std::int32_t id);

private:
    CqvDataServer* m_dataServer = nullptr;
};
