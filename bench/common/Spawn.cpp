/*
 * Starts a child through posix_spawn, optionally with a pipe on its standard output, and reads
 * that pipe. The caller owns the returned descriptor and process id.
 */
#include "Spawn.h"

#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace bench {

Spawned Spawn(const std::vector<std::string>& argv, bool captureOutput, bool ownGroup,
              char* const* environment) {
    Spawned spawned;
    if (argv.empty()) return spawned;
    int out[2] = {-1, -1};
    if (captureOutput && pipe(out) != 0) return spawned;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (captureOutput) {
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (ownGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        // Group 0 makes the child's own process id the id of its new group.
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow from `argv`, which outlives the spawn call; the list must end in a null.
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const int failed = posix_spawn(&spawned.pid, argv.front().c_str(), &actions, &attributes,
                                   args.data(), environment ? environment : environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (captureOutput) {
        // The parent must drop its write end, or a reader would never see end of file once the
        // child has exited.
        close(out[1]);
        spawned.output = failed ? (close(out[0]), -1) : out[0];
    }
    if (failed) spawned.pid = -1;
    return spawned;
}

std::string ReadOutput(int fd, bool untilNewline) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
        // One read can bring more than a line, so the text may run on past the newline.
        if (untilNewline && text.find('\n') != std::string::npos) break;
    }
    return text;
}

}  // namespace bench
