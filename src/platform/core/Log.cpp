/*
 * Escapes each line, prints it to stderr on the calling thread and hands it to the listeners on
 * the main thread. The static Log calls find the current engine's LogHub, and without an engine a
 * line is only printed. The listener list and the delivery counter have no lock, so listeners must
 * be added and removed on the main thread.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/core/PrintableText.h"

namespace bumpfall {

void PrintLogLine(LogKind kind, std::string_view text) {
    static std::mutex printMutex;
    const char* tag = kind == LogKind::Info ? "[I] " : (kind == LogKind::Warning ? "[W] " : "[E] ");
    std::lock_guard<std::mutex> lock(printMutex);
    // The view need not end in a null character, so its length is passed along.
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
}

void LogHub::Write(LogKind kind, std::string_view text) {
    if (!enabled) {
        return;
    }
    PrintLogLine(kind, text);
    std::string line(text);
    if (std::this_thread::get_id() == mainThread) {
        Deliver(kind, line);
    } else {
        // The closure owns a copy of the line, because the caller's view may be gone by the time
        // the dispatcher runs it.
        dispatcher.Post([this, kind, line = std::move(line)] { Deliver(kind, line); });
    }
}

void LogHub::Deliver(LogKind kind, const std::string& text) {
    // A listener that logs enters Deliver again, so this counts the nesting. Only the outermost
    // call erases entries, which keeps the indexes of the outer loops valid.
    ++delivering;
    // Indexing, not iterators: a listener may add or remove listeners while it runs.
    for (size_t i = 0; i < listeners.size(); ++i) {
        if (listeners[i].listener) {
            // Called through a copy, since the listener may remove itself or add another and so
            // move the vector while it runs.
            Log::Listener listener = listeners[i].listener;
            listener(kind, text);
        }
    }
    if (--delivering == 0) {
        std::erase_if(listeners, [](const Entry& e) { return !e.listener; });
    }
}

int LogHub::AddListener(Log::Listener listener) {
    const int id = nextId++;
    listeners.push_back({id, std::move(listener)});
    return id;
}

void LogHub::RemoveListener(int id) {
    for (Entry& e : listeners) {
        if (e.id == id) {
            // Emptied first and erased only when no delivery is running; Deliver skips empty
            // entries.
            e.listener = nullptr;
        }
    }
    if (delivering == 0) {
        std::erase_if(listeners, [](const Entry& e) { return !e.listener; });
    }
}

void Log::Info(std::string_view text) {
    Write(LogKind::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogKind::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogKind::Error, text);
}

void Log::Write(LogKind kind, std::string_view text) {
    // Lines often quote outside input (files, names, answers): none of it may forge or garble a line.
    const std::string line = PrintableText(text);
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->log().Write(kind, line);
    } else {
        PrintLogLine(kind, line);
    }
}

int Log::AddListener(Listener listener) {
    Engine* engine = Engine::CurrentOrNull();
    // Ids start at 1, so passing -1 to RemoveListener matches nothing.
    return engine ? engine->log().AddListener(std::move(listener)) : -1;
}

void Log::RemoveListener(int id) {
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->log().RemoveListener(id);
    }
}

void Log::SetEnabled(bool value) {
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->log().enabled = value;
    }
}

bool Log::enabled() {
    Engine* engine = Engine::CurrentOrNull();
    // True without an engine, because lines are still printed then.
    return !engine || engine->log().enabled;
}

}  // namespace bumpfall
