/*
 * Launches a program with a URL and returns without waiting for it to finish; true means it was
 * started, not that it succeeded.
 */
#include "platform/system/BrowserProcess.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace bumpfall {

bool OpenInBrowser(const std::string& command, const std::string& url) {
    if (command.empty()) {
        return false;
    }
    // No shell: the URL is one argument, whatever it holds.
    std::string program = command;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    // Waiting for the child keeps it from staying a zombie. The pid is captured by value because
    // the thread outlives this call.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace bumpfall
