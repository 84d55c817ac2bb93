#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// The benchmarks' one way to start another process.
namespace bench {

struct Spawned {
    pid_t pid = -1;
    // The read end of a pipe from the child's standard output, where asked for; -1 else.
    int output = -1;
};

// Starts `argv[0]` (a path) with `argv` and `environment` (the caller's own when none).
// `captureOutput`: the child's standard output goes to a pipe. `ownGroup`: the child
// leads a process group of its own, so that it can be stopped with whatever it starts.
// A pid of -1 when it could not be started.
[[nodiscard]] Spawned Spawn(const std::vector<std::string>& argv, bool captureOutput,
                            bool ownGroup = false, char* const* environment = nullptr);

// Reads the child's output until it ends or, with `untilNewline`, the first line.
[[nodiscard]] std::string ReadOutput(int fd, bool untilNewline);

}  // namespace bench
