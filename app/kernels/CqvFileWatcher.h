// Watches the texture files handed to the outside image editor. The system's
// notices mark the files that may have changed; once a second the marked
// files are read again, and those whose size or modification time differ
// from what was seen last are published together in one notice.
#pragma once

#include "foundation/text/CqvString.h"
#include "kernel/data/CqvPublisher.h"
#include "platform/files/pfFileStamp.h"
#include "platform/win/CpfWndTarget.h"

#include <map>
#include <memory>
#include <set>
#include <string>

class CpfFileWatch;
class CpfWnd;

class CqvFileWatcher : public CqvPublisher, private CpfWndTarget {
public:
    static constexpr UINT kTimerId = 46394;
    static constexpr std::uint32_t kPeriodMs = 1000;
    static constexpr int kWindowId = 67434;

    CqvFileWatcher();
    ~CqvFileWatcher() override;

    // A file whose status cannot be read is not watched; an earlier entry of
    // the path is replaced, so a change not yet reported is forgotten.
    void Watch(const CqvString& path, bool start);
    void Unwatch(const CqvString& path);
    void UnwatchAll();
    void StartPolling();
    void StopPolling();

    bool IsPolling() const { return m_polling; }
    bool IsWatched(const CqvString& path) const;
    // One tick: re-reads the marked files and publishes the changed ones.
    void OnTimer(UINT id);

private:
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    std::map<std::string, CpfFileStamp> m_table;
    std::set<std::string> m_marked;
    std::unique_ptr<CpfFileWatch> m_watch;
    std::unique_ptr<CpfWnd> m_wnd;
    bool m_polling = false;
};
