// An output file written beside its target under a temporary name and renamed
// over the target only after a complete, checked write, so a failed export
// leaves an older file as it was.
//
// The temporary files are named ".tfexport-XXXXXX". Those of a run that is
// ended by SIGTERM or SIGINT are removed on the way out (once the programs
// have installed the cleanup), and those that a killed run left behind are
// removed by the next run that writes into their folder once they are a day
// old.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class CqvAtomicTextFile {
public:
    explicit CqvAtomicTextFile(const std::string& path);
    CqvAtomicTextFile(const CqvAtomicTextFile&) = delete;
    CqvAtomicTextFile& operator=(const CqvAtomicTextFile&) = delete;
    // Removes the temporary file unless it was published.
    ~CqvAtomicTextFile();

    // False when the temporary file could not be made or a write has failed.
    bool IsGood() const { return m_file && !m_failed; }
    void Write(std::string_view text);
    // Flushes and closes the temporary file; true when it holds every byte.
    bool Close();
    // Renames the closed temporary file over the target. With keepOld, a
    // file already at the target is kept under a temporary name until
    // RestoreOld or DropOld, so that a save of several files can be undone.
    bool Publish(bool keepOld = false);
    // Puts the kept file back (or removes the published one when there was none).
    bool RestoreOld();
    void DropOld();
    // Close, then Publish.
    bool Commit() { return Close() && Publish(); }
    // Why the file could not be written; empty while nothing failed.
    const std::string& GetError() const { return m_error; }
    const std::string& GetPath() const { return m_path; }

    // Removes the temporary files of this process when SIGTERM or SIGINT
    // ends it, then ends it as the signal would have.
    static void InstallSignalCleanup();
    // Removes the regular files of our own naming (".tfexport-" and ".tfsave-"
    // followed by six letters or digits) in the folder that belong to this
    // user and were last changed more than maxAgeSeconds ago; answers how many.
    static int RemoveStaleTemporaries(const std::string& folder, long maxAgeSeconds = 24 * 60 * 60);
    // A temporary file of our naming beside target, locked for as long as
    // the answered descriptor (or a copy of it) stays open, so that other
    // runs know it is in use; -1 when none could be made. The first call
    // for a folder in a run removes what killed runs left there: every
    // unlocked ".tfexport-" file, and ".tfsave-" files a day old.
    static int MakeTemporary(const std::string& target, std::string& temporary);

private:
    void Fail(const char* what, int error);

    std::string m_path;
    std::string m_temp;
    std::FILE* m_file = nullptr;
    bool m_failed = false;
    bool m_closed = false;
    bool m_published = false;
    int m_slot = -1;
    std::string m_old;
    int m_oldSlot = -1;
    // The temporaries' locks, held until they are renamed or removed.
    int m_lock = -1;
    int m_oldLock = -1;
    std::string m_error;
};
