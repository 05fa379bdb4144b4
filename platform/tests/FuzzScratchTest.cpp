// The scratch file of a fuzz entry is gone once its process has ended.
#include "platform/files/pfFuzzScratch.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

TEST(FuzzScratch, TheFileIsRemovedAtExit) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe[0]);
        const std::string& path = pfFuzzScratchPath("/tmp/tf-scratch-test-XXXXXX");
        const bool written = ::write(pipe[1], path.c_str(), path.size()) == static_cast<ssize_t>(path.size());
        ::close(pipe[1]);
        std::exit(written && ::access(path.c_str(), F_OK) == 0 ? 0 : 1);
    }
    ::close(pipe[1]);
    char buffer[256] = {};
    const ssize_t got = ::read(pipe[0], buffer, sizeof buffer - 1);
    ::close(pipe[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the file was not made";
    ASSERT_GT(got, 0);
    const std::string path(buffer, static_cast<std::size_t>(got));
    EXPECT_NE(::access(path.c_str(), F_OK), 0) << path << " is left behind";
    std::remove(path.c_str());
}
