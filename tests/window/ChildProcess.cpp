/*
 * Starts a program with fork and exec, keeps its output in a log file, and sees to its end. The
 * constructor fills in the pid, and WaitExit reaps the child and stores how it ended. Running,
 * Stop and DumpStacks build on that stored status, so once the child is reaped no signal or
 * debugger goes to its old pid, which the system may have given to another process.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace window_test {

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& env, const std::string& logPath,
                           int inheritFd) {
    // Both pointer arrays are built before the fork, since allocating memory in the child could
    // deadlock on a lock another thread held. They borrow the callers' strings, which stay put
    // until the exec.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log < 0) throw std::runtime_error("cannot open " + logPath);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) {
        close(log);
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        // Only async-signal-safe calls from here to exec.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Had the parent died before prctl took effect, no death signal would come; a changed
        // parent pid shows that, and the child leaves.
        if (getppid() != parent) _exit(127);
        // Its own process group: a terminal's Ctrl-C stops the test, which then
        // stops its children in order, rather than all of them at once.
        setpgid(0, 0);
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        dup2(log, 1);
        dup2(log, 2);
        // Clears close-on-exec for this descriptor alone; the log's own descriptor still closes at
        // exec, while its dup2 copies stay open.
        if (inheritFd >= 0) fcntl(inheritFd, F_SETFD, 0);
        execvpe(args[0], args.data(), envp.data());
        // Reached only when exec failed: the constructor has already succeeded in the parent,
        // which sees exit code 127 from WaitExit.
        _exit(127);
    }
    close(log);
}

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::Running() { return !WaitExit(std::chrono::milliseconds(0)).has_value(); }

std::optional<ExitStatus> ChildProcess::WaitExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!status_) {
        int raw = 0;
        // WNOHANG keeps the wait bounded, and checking before the deadline means a zero timeout
        // still looks once.
        const pid_t r = waitpid(pid_, &raw, WNOHANG);
        if (r == pid_) {
            ExitStatus s;
            s.Exited = WIFEXITED(raw);
            s.Code = s.Exited ? WEXITSTATUS(raw) : -1;
            s.Signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
            status_ = s;
            break;
        }
        if (r < 0) {
            // With nothing left to wait for, a default status (not exited, code -1, signal 0) ends
            // this and later waits.
            status_ = ExitStatus{};
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return status_;
}

void ChildProcess::Stop() {
    if (pid_ <= 0 || status_) return;
    kill(pid_, SIGTERM);
    if (WaitExit(std::chrono::seconds(1))) return;
    kill(pid_, SIGKILL);
    WaitExit(std::chrono::seconds(5));
}

long ChildProcess::ResidentKiB() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // For "VmRSS:   5120 kB", stol skips the blanks, stops at the unit and gives 5120.
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

std::vector<std::string> CleanEnvironment(const std::vector<std::string>& extra) {
    static const char* const dropped[] = {"DISPLAY=",
                                          "WAYLAND_DISPLAY=",
                                          "XAUTHORITY=",
                                          "DBUS_SESSION_BUS_ADDRESS=",
                                          "QT_QPA_PLATFORM=",
                                          "QT_SCALE_FACTOR=",
                                          "QT_SCREEN_SCALE_FACTORS=",
                                          "QT_AUTO_SCREEN_SCALE_FACTOR=",
                                          "QT_ENABLE_HIGHDPI_SCALING=",
                                          "QT_FONT_DPI=",
                                          "QT_STYLE_OVERRIDE="};
    auto overridden = [&extra](const std::string& entry) {
        for (const auto& e : extra) {
            // The comparison takes in the "=", so an extra "LANG=C" replaces "LANG=de" but leaves
            // "LANGUAGE=de" alone.
            if (entry.compare(0, e.find('=') + 1, e, 0, e.find('=') + 1) == 0) return true;
        }
        return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        bool keep = !overridden(entry);
        for (const char* d : dropped) keep = keep && entry.rfind(d, 0) != 0;
        if (keep) env.push_back(entry);
    }
    // The extras skip the dropped list, so a caller can set its own DISPLAY here.
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

void ChildProcess::DumpStacks(const std::string& logPath) const {
    if (pid_ <= 0 || status_) return;
    ChildProcess gdb(
        {"gdb", "-p", std::to_string(pid_), "-batch", "-nx", "-ex", "thread apply all bt"},
        CleanEnvironment({}), logPath);
    if (!gdb.WaitExit(std::chrono::seconds(60))) gdb.Stop();
}

}  // namespace window_test
