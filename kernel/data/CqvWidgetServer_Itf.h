// What the data server needs of the application's widget server, which binds
// widgets to data ids and refreshes them on notices.
#pragma once

#include <cstdint>

class CqvDataServer;

class CqvWidgetServer_Itf {
public:
    virtual ~CqvWidgetServer_Itf();

    // Binds to server and calls its SetWidgetServer with this object; null
    // unbinds. A widget server that rebinds or unbinds first calls
    // SetWidgetServer(nullptr) on the server it was bound to, so that no
    // server keeps pointing at a widget server that has moved on.
    virtual void SetDataServer(CqvDataServer* server) = 0;
    // Mask bit 2 refreshes the enabled and check state of the command-style
    // widgets bound to id; any other bit refreshes their values.
    virtual void OnDataChanged(std::int32_t id, std::uint32_t mask) = 0;
    // Resets the command's working copy unless it has open editors, then
    // refreshes every widget bound to the command id.
    virtual void OnCommandChanged(std::int32_t id, std::uint32_t mask) = 0;
};
