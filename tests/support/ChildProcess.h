#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>

namespace bumpfall::test {

// How a forked child ended.
struct ChildEnd {
    bool exited = false;
    int exitCode = -1;
    bool killed = false;
    int signal = 0;
};

// Runs `body` in a forked child and waits for it. The child ends with `body`'s return value, or 99 if
// it throws, without running the parent's exit handlers.
template <typename Body>
ChildEnd RunInChild(Body body) {
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        _exit(code);
    }
    ChildEnd end;
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        return end;
    }
    end.exited = WIFEXITED(status);
    end.exitCode = end.exited ? WEXITSTATUS(status) : -1;
    end.killed = WIFSIGNALED(status);
    end.signal = end.killed ? WTERMSIG(status) : 0;
    return end;
}

}  // namespace bumpfall::test
