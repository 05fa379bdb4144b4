// Outside tools that check what the exporters write (the system's Python 3
// with numpy, tovrmlx3d): run with an argument vector, never through a shell.
#pragma once

#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace cvtest {

inline bool ToolExists(const std::string& path) {
    return ::access(path.c_str(), X_OK) == 0;
}

inline std::string ReadDescriptor(int fd) {
    std::string text;
    ::lseek(fd, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return text;
}

// Runs the tool; its standard output goes to outPath (or is gathered into
// out when outPath is empty), its error stream into errors. Answers the exit
// status, or -1000 when it did not end normally.
inline int RunTool(const std::string& path, const std::vector<std::string>& arguments, std::string& out,
                   std::string& errors, const std::string& outPath = std::string()) {
    char outName[] = "/tmp/tfconv-out-XXXXXX";
    char errName[] = "/tmp/tfconv-err-XXXXXX";
    const int outFd =
        outPath.empty() ? ::mkstemp(outName) : ::open(outPath.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    const int errFd = ::mkstemp(errName);
    if (outFd < 0 || errFd < 0)
        return -3000;
    if (outPath.empty())
        ::unlink(outName);
    ::unlink(errName);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    int code = -2000;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        code = waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
    }
    posix_spawn_file_actions_destroy(&actions);
    out = outPath.empty() ? ReadDescriptor(outFd) : (::close(outFd), std::string());
    errors = ReadDescriptor(errFd);
    return code;
}

// The system's Python 3 when it has numpy, else empty.
inline std::string PythonWithNumpy() {
    const std::string python = "/usr/bin/python3";
    if (!ToolExists(python))
        return std::string();
    std::string out, errors;
    return RunTool(python, {"-c", "import numpy"}, out, errors) == 0 ? python : std::string();
}

inline std::string ScriptPath(const std::string& name) {
    return std::string(TF_TEST_DATA_DIR) + "/../" + name;
}

} // namespace cvtest
