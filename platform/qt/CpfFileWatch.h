// Notices of changed files from the system: each file is watched together
// with its folder, so that a file an editor saves by writing a new file and
// renaming it over the old one, or a file deleted and made again, is still
// followed. The listener hears the paths that may have changed; it decides
// itself whether they did.
#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <set>
#include <string>

class QFileSystemWatcher;

class CpfFileWatch : public QObject {
public:
    using Listener = std::function<void(const std::string& path)>;

    explicit CpfFileWatch(Listener listener);
    ~CpfFileWatch() override;

    void Add(const std::string& file);
    void Remove(const std::string& file);
    void Clear();
    bool IsWatching(const std::string& file) const;

private:
    void OnFileChanged(const QString& path);
    void OnFolderChanged(const QString& path);
    // Watches the file again when it exists under its name.
    void ReArm(const std::string& file);

    Listener m_listener;
    QFileSystemWatcher* m_watcher;
    std::map<std::string, std::set<std::string>> m_filesOfFolder;
};
