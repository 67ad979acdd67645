#include "EventsExport.h"
#include "GameServer.h"
#include "Settings.h"

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <iostream>
#include <thread>

using namespace bumpfall::server;

namespace {

int Serve(const Settings& settings) {
    // SIGTERM and SIGINT are taken by one thread that stops the server; the others never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    GameServer server(settings);
    server.Bind();
    std::thread waiter([&server, stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        server.Stop();
    });
    server.Run();
    // Run() can only end through Stop(), which the waiter calls after a signal.
    waiter.join();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The database, its -wal and -shm files, logs and the port file hold accounts and tokens: they
    // are for the server's own account only, whatever umask it was started with.
    umask(077);
    const ParsedCommand command = ParseCommandLine(argc, argv);
    try {
        switch (command.kind) {
            case ParsedCommand::Kind::Help:
                std::fputs(kUsage, stdout);
                return 0;
            case ParsedCommand::Kind::Error:
                std::fprintf(stderr, "bumpfall-server: %s\n%s", command.error.c_str(), kUsage);
                return 2;
            case ParsedCommand::Kind::ExportEvents: {
                const Settings& s = command.settings;
                const auto store = OpenStore(s.DatabaseUrl(), s.sqliteSync, 1);
                ExportEvents(*store, command.since, std::cout);
                return 0;
            }
            case ParsedCommand::Kind::Serve:
                return Serve(command.settings);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bumpfall-server: %s\n", e.what());
        return 1;
    }
    return 1;
}
