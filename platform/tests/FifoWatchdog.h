// A test that hands a FIFO to code that should never wait on it: when that
// code blocks anyway, the watchdog opens the FIFO for writing once the time
// is up, which lets the blocked open go on (and read an empty file), so the
// test fails on Released() instead of hanging.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class FifoWatchdog {
public:
    FifoWatchdog(std::string fifo, std::chrono::milliseconds limit)
        : m_fifo(std::move(fifo)), m_thread([this, limit] { Watch(limit); }) {}
    ~FifoWatchdog() { Done(); }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    // The code under test has returned.
    void Done() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    // How often a reader blocked on the FIFO had to be let go.
    int Releases() const { return m_releases; }

private:
    void Watch(std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, limit, [this] { return m_done; }))
            return;
        while (!m_done) {
            // Succeeds only while a reader waits in its open.
            const int fd = ::open(m_fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
                ++m_releases;
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_done; });
        }
    }

    std::string m_fifo;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::atomic<int> m_releases{0};
    std::thread m_thread;
};
