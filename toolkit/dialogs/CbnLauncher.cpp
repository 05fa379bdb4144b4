/*
 * Starts other programs and returns without waiting for them to finish. The public calls all end
 * in Spawn, which takes a program and a ready list of arguments; its result tells only that the
 * process started, not how it ended.
 */
#include "toolkit/dialogs/CbnLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Starts the program with its argument vector and reaps it in the
// background; true when it started.
bool Spawn(const std::string& program, const std::vector<std::string>& arguments) {
    if (program.empty())
        return false;
    std::vector<std::string> args;
    // The program's name goes first, as argv[0]. The list must not change once argv points into
    // its strings.
    args.push_back(program);
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    // Without the wait, a finished child would stay a zombie. The thread holds its own copy of
    // pid, since Spawn returns before the child ends.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

} // namespace

bool CbnLauncher::Open(const CqvString& target, const CqvString& program) {
    if (program.IsEmpty())
        return OpenDocument(target);
    std::vector<std::string> arguments;
    if (!target.IsEmpty())
        arguments.emplace_back(target.ToCharString());
    return Spawn(program.ToCharString(), arguments);
}

bool CbnLauncher::OpenDocument(const CqvString& path) {
    if (path.IsEmpty())
        return false;
    return Spawn("xdg-open", {std::string(path.ToCharString())});
}

bool CbnLauncher::OpenWith(const CqvString& program, const std::vector<CqvString>& arguments) {
    std::vector<std::string> list;
    list.reserve(arguments.size());
    for (const CqvString& argument : arguments)
        list.emplace_back(argument.ToCharString());
    return Spawn(program.ToCharString(), list);
}
