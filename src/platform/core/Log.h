#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace bumpfall {

class MainThreadDispatcher;

enum class LogKind { Info, Warning, Error };

// The engine's log: lines (with what is not printable escaped, see PrintableText) go to stderr with a short
// kind tag ("[I] ", "[W] ", "[E] ") and to the listeners, which are always called on the main thread (lines
// logged on a worker thread reach them through the main-thread dispatcher in the next frame).
class Log {
public:
    using Listener = std::function<void(LogKind kind, const std::string& text)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogKind kind, std::string_view text);

    // Returns an id for RemoveListener. Without an engine nothing is registered (-1).
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    // Off: nothing is printed or delivered.
    static void SetEnabled(bool enabled);
    static bool enabled();
};

// The log's state, owned by the engine.
class LogHub {
public:
    LogHub(MainThreadDispatcher& dispatcher, std::thread::id mainThread)
        : dispatcher(dispatcher), mainThread(mainThread) {}

    void Write(LogKind kind, std::string_view text);
    int AddListener(Log::Listener listener);
    void RemoveListener(int id);
    std::atomic<bool> enabled{true};

private:
    void Deliver(LogKind kind, const std::string& text);

    struct Entry {
        int id;
        Log::Listener listener;
    };
    MainThreadDispatcher& dispatcher;
    std::thread::id mainThread;
    std::vector<Entry> listeners;
    int nextId = 1;
    int delivering = 0;
};

// Prints one tagged line to stderr; safe from any thread.
void PrintLogLine(LogKind kind, std::string_view text);

}  // namespace bumpfall
