/*
 * Announces files that changed on disk, by checking the system watch's reports against stored
 * stamps on a timer. m_table keeps the last known stamp of each watched path, and m_marked gathers
 * the paths reported between ticks. A report alone publishes nothing: OnTimer rereads the stamp
 * and sends one notifier for the files whose stamp differs. Polling is rearmed after a tick while
 * m_table has entries.
 */
#include "app/kernels/CqvFileWatcher.h"

#include "app/kernels/CqvFileUpdatedNotifier.h"
#include "platform/qt/CpfFileWatch.h"
#include "platform/win/CpfTimers.h"
#include "platform/win/CpfWnd.h"

CqvFileWatcher::CqvFileWatcher() = default;

CqvFileWatcher::~CqvFileWatcher() {
    // Must come before the window is destroyed, because KillTimer needs the window the timer was
    // set on.
    StopPolling();
    m_wnd.reset();
    m_table.clear();
}

bool CqvFileWatcher::IsWatched(const CqvString& path) const {
    return m_table.count(path.ToCharString()) != 0;
}

void CqvFileWatcher::Watch(const CqvString& path, bool start) {
    const std::string file = path.ToCharString();
    CpfFileStamp stamp;
    if (!pfReadFileStamp(file.c_str(), stamp))
        return;
    // Watching a path again makes its present stamp the new baseline and drops a pending mark, so
    // earlier changes are not announced.
    m_table[file] = stamp;
    m_marked.erase(file);
    // The system's watch comes with the first file.
    if (!m_watch)
        m_watch = std::make_unique<CpfFileWatch>([this](const std::string& changed) { m_marked.insert(changed); });
    m_watch->Add(file);
    if (start)
        StartPolling();
}

void CqvFileWatcher::Unwatch(const CqvString& path) {
    const std::string file = path.ToCharString();
    if (m_table.erase(file) == 0)
        return;
    m_marked.erase(file);
    if (m_watch)
        m_watch->Remove(file);
    if (m_table.empty())
        StopPolling();
}

void CqvFileWatcher::UnwatchAll() {
    m_table.clear();
    m_marked.clear();
    if (m_watch)
        m_watch->Clear();
    StopPolling();
}

void CqvFileWatcher::StartPolling() {
    if (m_polling)
        return;
    if (!m_wnd) {
        // The window only carries the timer; it is never shown.
        CpfWndTarget* target = this;
        m_wnd = std::make_unique<CpfWnd>(nullptr, kWindowId, 0, RECT{0, 0, 1, 1}, target);
        m_wnd->Show(false);
    }
    CpfTimers::GetInstance().SetTimer(m_wnd.get(), kTimerId, kPeriodMs);
    m_polling = true;
}

void CqvFileWatcher::StopPolling() {
    if (m_polling && m_wnd)
        CpfTimers::GetInstance().KillTimer(m_wnd.get(), kTimerId);
    m_polling = false;
}

bool CqvFileWatcher::OnWndMsg(UINT message, WPARAM wParam, LPARAM, LRESULT*) {
    if (message != WM_TIMER)
        return false;
    OnTimer(static_cast<UINT>(wParam));
    return true;
}

void CqvFileWatcher::OnTimer(UINT id) {
    if (id != kTimerId)
        return;
    // No second tick while subscribers answer this one.
    StopPolling();
    CqvFileUpdatedNotifier notifier;
    // Moving leaves the set in an unspecified state, hence the clear; marks made while subscribers
    // run wait for the next tick.
    const std::set<std::string> marked = std::move(m_marked);
    m_marked.clear();
    for (const std::string& file : marked) {
        const auto entry = m_table.find(file);
        if (entry == m_table.end())
            continue;
        CpfFileStamp stamp;
        // A file that cannot be read now stays as it was; its folder tells when it is back.
        if (!pfReadFileStamp(file.c_str(), stamp) || stamp == entry->second)
            continue;
        // Stored before publishing: after a change from stamp A to B, a second mark still finding
        // B is skipped.
        entry->second = stamp;
        notifier.AddFile(CqvString(file.c_str()));
    }
    if (!notifier.IsEmpty())
        CqvPublisher::Publish(notifier);
    // Tested after publishing, since a subscriber may have unwatched the last file.
    if (!m_table.empty())
        StartPolling();
}
