#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <string>
#include <utility>
#include <vector>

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

// Starts the program `args[0]` with `args` and the extra environment `env`; its standard output and
// error go to `outputPath`. Returns the child's pid (negative when fork failed).
inline pid_t SpawnProcess(const std::vector<std::string>& args,
                          const std::vector<std::pair<std::string, std::string>>& env,
                          const std::string& outputPath) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        for (const auto& [name, value] : env) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> argv;
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

}  // namespace bumpfall::test
