/*
 * Creates a scene manager, releases it on destruction and runs its reads and writes over file
 * streams. Reading goes straight from the file. Writing goes to a temporary file, which is synced
 * and closed before it is renamed over the target, so a failure at any step leaves the previous
 * file in place.
 */
#include "converters/zurclient/CPlxMgrHolder.h"

#include "converters/exporter/cvFiles.h"
#include "converters/zurclient/CPlxFileStream.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace AvZur;

CPlxMgrHolder::CPlxMgrHolder(CPlxFeedback* feedback, CPlxExtStorage* storage)
    : m_mgr(CPlxMgr::newCPlxMgr(eZurVersionCurrent, feedback, storage))
{
    if (!m_mgr)
        throw std::runtime_error("Unable to create CPlxMgr object");
}

CPlxMgrHolder::~CPlxMgrHolder()
{
    if (m_mgr)
        m_mgr->Release();
}

void CPlxMgrHolder::ReadFile(const char* path)
{
    CPlxFileStream stream(path, 0);
    if (m_mgr->Read(&stream) != 0)
        throw std::runtime_error("Error while reading the file");
}

void CPlxMgrHolder::WriteFile(const char* path)
{
    if (!path || !*path)
        throw std::runtime_error("Unable to open file");
    const std::string target(path);
    // The stream below is built on an already open file and skips the path constructor's check, so
    // protected inputs must be refused here, before the rename could replace them.
    if (cvFiles::IsProtectedInput(target))
        throw std::runtime_error("The output \"" + cvFiles::Shown(target) +
                                 "\" is a file this run reads; it is not written over");
    const std::size_t slash = target.find_last_of('/');
    // The temporary file lies in the target's folder because rename cannot move a file across file
    // systems.
    std::string temporary = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) +
                            ".zur-XXXXXX";
    // Failures name the file and the system's cause, as the other
    // converters' do.
    const auto failed = [&](const char* what, int error) {
        return std::runtime_error(std::string(what) + " \"" + cvFiles::Shown(target) + "\": " +
                                  (error != 0 ? std::strerror(error) : "the scene could not be stored"));
    };
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0)
        throw failed("Unable to open file", errno);
    // mkstemp makes the file private; a saved scene gets the usual rights.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor, 0666 & ~mask);
    std::FILE* file = fdopen(descriptor, "wb");
    if (!file) {
        // Saved first, since close and unlink may change errno. The descriptor is still ours to
        // close, as fdopen took nothing over.
        const int error = errno;
        close(descriptor);
        unlink(temporary.c_str());
        throw failed("Unable to open file", error);
    }
    bool written = false;
    int error = 0;
    {
        CPlxFileStream stream(file, path);
        written = m_mgr->Write(&stream) == 0;
        // Close stands first so that it runs even when the library's write failed.
        written = stream.Close() && written;
        error = stream.GetError();
    }
    if (written && std::rename(temporary.c_str(), path) != 0) {
        written = false;
        error = errno;
    }
    // Covers a failed write, close or rename alike: the temporary file is removed and the target
    // keeps its old content.
    if (!written) {
        unlink(temporary.c_str());
        throw failed("Error while writing the file", error);
    }
}
