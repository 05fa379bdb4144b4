// A widget server stand-in that binds as the real one does and records every
// notice it receives.
#pragma once

#include "kernel/data/CqvDataServer.h"
#include "kernel/data/CqvWidgetServer_Itf.h"

#include <cstdint>
#include <tuple>
#include <vector>

class RecordingWidgetServer : public CqvWidgetServer_Itf {
public:
    // (data notice: 'D' or command notice: 'C', id, mask)
    using Notice = std::tuple<char, std::int32_t, std::uint32_t>;

    void SetDataServer(CqvDataServer* server) override {
        if (m_server && m_server != server)
            m_server->SetWidgetServer(nullptr);
        m_server = server;
        if (server)
            server->SetWidgetServer(this);
        ++bindCalls;
    }
    void OnDataChanged(std::int32_t id, std::uint32_t mask) override { notices.emplace_back('D', id, mask); }
    void OnCommandChanged(std::int32_t id, std::uint32_t mask) override {
        notices.emplace_back('C', id, mask);
    }

    CqvDataServer* GetServer() const { return m_server; }

    std::vector<Notice> notices;
    int bindCalls = 0;

private:
    CqvDataServer* m_server = nullptr;
};
