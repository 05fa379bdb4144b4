/*
 * Follows files through Qt's file system watcher and passes their paths to one listener. A file is
 * registered under its folder, and both are given to the watcher: the file reports changes to its
 * contents, the folder reports when something in it is made, renamed or deleted. Either notice
 * first puts the file back under watch if it dropped out, then calls the listener. A folder is
 * watched as long as it has registered files.
 */
#include "platform/qt/CpfFileWatch.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

namespace {

QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The path is made absolute from the name alone, so the file need not exist.
std::string FolderOf(const std::string& file) {
    return QFileInfo(ToQString(file)).absolutePath().toStdString();
}

} // namespace

CpfFileWatch::CpfFileWatch(Listener listener)
    : m_listener(std::move(listener)), m_watcher(new QFileSystemWatcher(this)) {
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &CpfFileWatch::OnFileChanged);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &CpfFileWatch::OnFolderChanged);
}

CpfFileWatch::~CpfFileWatch() = default;

void CpfFileWatch::Add(const std::string& file) {
    const std::string folder = FolderOf(file);
    auto& files = m_filesOfFolder[folder];
    // An empty set means the folder was not in the table yet, since Remove erases a folder along
    // with its last file.
    if (files.empty())
        m_watcher->addPath(ToQString(folder));
    files.insert(file);
    ReArm(file);
}

void CpfFileWatch::Remove(const std::string& file) {
    const auto found = m_filesOfFolder.find(FolderOf(file));
    if (found == m_filesOfFolder.end() || found->second.erase(file) == 0)
        return;
    m_watcher->removePath(ToQString(file));
    if (found->second.empty()) {
        m_watcher->removePath(ToQString(found->first));
        m_filesOfFolder.erase(found);
    }
}

void CpfFileWatch::Clear() {
    const QStringList paths = m_watcher->files() + m_watcher->directories();
    if (!paths.isEmpty())
        m_watcher->removePaths(paths);
    m_filesOfFolder.clear();
}

// Paths are compared as written: a file added by a relative path is not found by its absolute one,
// although both lead to the same folder.
bool CpfFileWatch::IsWatching(const std::string& file) const {
    const auto found = m_filesOfFolder.find(FolderOf(file));
    return found != m_filesOfFolder.end() && found->second.count(file) != 0;
}

void CpfFileWatch::ReArm(const std::string& file) {
    const QString path = ToQString(file);
    // A file that does not exist yet is skipped here; the notice of its folder brings it back once
    // it appears.
    if (!m_watcher->files().contains(path) && QFileInfo::exists(path))
        m_watcher->addPath(path);
}

void CpfFileWatch::OnFileChanged(const QString& path) {
    const std::string file = path.toStdString();
    if (!IsWatching(file))
        return;
    // A file replaced by a rename drops out of the system's watch.
    ReArm(file);
    if (m_listener)
        m_listener(file);
}

void CpfFileWatch::OnFolderChanged(const QString& path) {
    const auto found = m_filesOfFolder.find(path.toStdString());
    if (found == m_filesOfFolder.end())
        return;
    // The listener may change the table: work on a copy.
    const std::set<std::string> files = found->second;
    // The notice does not say which file changed, so the listener hears all registered files of
    // the folder.
    for (const std::string& file : files) {
        ReArm(file);
        if (m_listener)
            m_listener(file);
    }
}
