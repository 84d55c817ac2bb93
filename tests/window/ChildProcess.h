#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace window_test {

// How a child ended: its exit code, or the signal that killed it.
struct ExitStatus {
    bool Exited = false;
    int Code = -1;
    int Signal = 0;
};

// A process the tests start and own: killed, and reaped, when this object goes,
// whatever happened in between. It dies with the test process too, so nothing is left
// behind when a test crashes.
class ChildProcess {
public:
    // Starts `argv` with the environment `env` ("NAME=value" strings), its standard
    // output and error appended to `logPath`. `inheritFd`, when not -1, stays open in
    // the child under the same number.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const std::string& logPath, int inheritFd = -1);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    [[nodiscard]] pid_t Pid() const { return pid_; }
    [[nodiscard]] bool Running();
    // Waits until the child ends, at most `timeout`; nothing when it is still running.
    std::optional<ExitStatus> WaitExit(std::chrono::milliseconds timeout);
    // SIGTERM, then SIGKILL if it does not go within a second. Safe to call twice.
    void Stop();
    // Resident memory in KiB, from /proc; 0 when it is gone.
    [[nodiscard]] long ResidentKiB() const;
    // Every thread's stack as gdb reads it off the running child, written to `logPath`;
    // for a child that stopped answering. Nothing happens where gdb is missing.
    void DumpStacks(const std::string& logPath) const;

private:
    pid_t pid_ = -1;
    std::optional<ExitStatus> status_;
};

// This process's environment less the variables that would steer the child to
// another display or another scale, plus `extra`.
std::vector<std::string> CleanEnvironment(const std::vector<std::string>& extra);

}  // namespace window_test
