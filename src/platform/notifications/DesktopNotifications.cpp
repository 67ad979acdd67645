/*
 * Keeps reminders and a push token in one JSON file and passes taps on notifications to the
 * listeners. Initialize has to come first: it loads the file, drops reminders already due and
 * makes a token if none was stored; until then scheduling and cancelling are refused with a
 * warning. Each change to the reminders rewrites the whole file. Listeners may be added before or
 * after Initialize and get the token on whichever comes later, while openings wait in held as long
 * as nobody listens.
 */
#include "platform/notifications/DesktopNotifications.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <utility>

#include "platform/cloud/PrivateFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/json/JsonValue.h"
#include "platform/storage/DataDirectory.h"

namespace bumpfall {

namespace {

constexpr const char* kLogPrefix = "Notifications: ";

std::string MakeToken() {
    std::random_device device;
    std::uniform_int_distribution<int> nibble(0, 15);
    std::string text = "desktop-";
    // Each draw adds one hexadecimal digit, so a token has 8 + 32 = 40 characters.
    for (int i = 0; i < 32; ++i) {
        text += "0123456789abcdef"[nibble(device)];
    }
    return text;
}

// A file that cannot be opened gives an empty string rather than an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

NotificationModule& NotificationModule::Current() {
    return DesktopNotifications::GetInstance();
}

DesktopNotifications& DesktopNotifications::GetInstance() {
    return Engine::Current().Service<DesktopNotifications>();
}

std::int64_t DesktopNotifications::Now() const {
    if (clock) {
        return clock();
    }
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void DesktopNotifications::Initialize() {
    if (initialized) {
        return;
    }
    file = DataDirectory::Get() / kFileName;
    Load();
    const std::int64_t now = Now();
    // Reminders are dropped for being due here and nowhere else, so one that falls due during a
    // run stays in the list until the next start or a cancel.
    std::erase_if(pending, [now](const PendingNotification& n) { return n.due <= now; });
    if (token.empty()) {
        token = MakeToken();
    }
    Save();
    // Set before the listeners are called, so a handler may already schedule or cancel.
    initialized = true;
    Log::Info(std::string(kLogPrefix) + "initialised, " + std::to_string(pending.size()) + " pending");
    for (const auto& [id, handlers] : listeners) {
        if (handlers.onTokenReceived) {
            handlers.onTokenReceived(token);
        }
    }
}

void DesktopNotifications::Load() {
    token.clear();
    pending.clear();
    std::error_code error;
    // A missing file is the normal first start and gives no warning, unlike one that does not
    // parse.
    if (!std::filesystem::exists(file, error)) {
        return;
    }
    const std::optional<JsonValue> document = JsonValue::Parse(ReadFile(file));
    if (!document || !document->IsObject()) {
        Log::Warning(std::string(kLogPrefix) + "unreadable " + file.string() + ", starting afresh");
        return;
    }
    if (const JsonValue* stored = document->Find("token"); stored != nullptr && stored->IsString()) {
        token = stored->AsString();
    }
    const JsonValue* list = document->Find("pending");
    if (list == nullptr || !list->IsArray()) {
        return;
    }
    for (const JsonValue& entry : list->AsArray()) {
        const JsonValue* due = entry.Find("due");
        const JsonValue* title = entry.Find("title");
        const JsonValue* body = entry.Find("body");
        // A malformed entry is skipped on its own and the rest are still loaded; the next Save
        // then leaves it out of the file.
        if (due == nullptr || !due->AsInteger() || title == nullptr || !title->IsString() ||
            body == nullptr || !body->IsString()) {
            continue;
        }
        pending.push_back({*due->AsInteger(), title->AsString(), body->AsString()});
    }
    // ScheduleNotification searches this list by due time, so it must be sorted whatever order the
    // file has. Equal times keep their file order.
    std::stable_sort(
        pending.begin(), pending.end(),
        [](const PendingNotification& a, const PendingNotification& b) { return a.due < b.due; });
}

void DesktopNotifications::Save() const {
    JsonValue list = JsonValue::MakeArray();
    for (const PendingNotification& n : pending) {
        JsonValue entry = JsonValue::MakeObject();
        entry.Set("due", n.due);
        entry.Set("title", n.title);
        entry.Set("body", n.body);
        list.Push(std::move(entry));
    }
    JsonValue document = JsonValue::MakeObject();
    document.Set("token", token);
    document.Set("pending", std::move(list));
    const bool written = WritePrivateFile(file, document.Dump());
    // One warning while the writes keep failing: a data directory that cannot be written fails them all.
    if (!written && !writeFailing) {
        Log::Warning(std::string(kLogPrefix) + "could not write " + file.string() +
                     "; the reminders are kept in memory until a write succeeds");
    }
    // Cleared by a successful write, so a later failure warns again.
    writeFailing = !written;
}

void DesktopNotifications::CancelAllScheduledNotifications() {
    // Before Initialize the stored reminders are not in memory yet; Load would bring them back
    // after a cancel.
    if (!initialized) {
        Log::Warning(std::string(kLogPrefix) + "not initialised, nothing cancelled");
        return;
    }
    pending.clear();
    Save();
}

void DesktopNotifications::ScheduleNotification(std::int64_t delaySeconds, const std::string& title,
                                                const std::string& body) {
    if (!initialized) {
        Log::Warning(std::string(kLogPrefix) + "not initialised, not scheduled: " + title);
        return;
    }
    // A negative delay counts as zero: at time 1000, a delay of 60 is due at 1060 and one of -5 at
    // 1000.
    const PendingNotification added{Now() + std::max<std::int64_t>(delaySeconds, 0), title, body};
    // Finds the first reminder due later than the new one, which keeps the list sorted and puts
    // equal times in the order they were scheduled.
    const auto at = std::upper_bound(
        pending.begin(), pending.end(), added,
        [](const PendingNotification& a, const PendingNotification& b) { return a.due < b.due; });
    pending.insert(at, added);
    Save();
    Log::Info(std::string(kLogPrefix) + "scheduled in " + std::to_string(delaySeconds) + " s: " + title);
}

int DesktopNotifications::AddHandlers(NotificationHandlers handlers) {
    // Ids count up and are not reused, so an old id cannot remove a newer listener.
    const int id = nextId++;
    const NotificationHandlers& added = listeners.emplace(id, std::move(handlers)).first->second;
    if (initialized && added.onTokenReceived) {
        added.onTokenReceived(token);
    }
    // The held openings are moved out before they run, so each is replayed once, to this listener
    // alone and after its token. One without the matching handler still uses them up.
    for (const auto& opening : std::exchange(held, {})) {
        opening(added);
    }
    return id;
}

void DesktopNotifications::RemoveHandlers(int id) {
    listeners.erase(id);
}

void DesktopNotifications::Deliver(const std::function<void(const NotificationHandlers&)>& opening) {
    // With no listener the opening is stored; after the last listener is removed, openings are
    // held again.
    if (listeners.empty()) {
        held.push_back(opening);
        return;
    }
    // A handler may add or remove listeners; it works on a copy.
    const std::map<int, NotificationHandlers> snapshot = listeners;
    // Because of the copy, a listener removed by an earlier handler still hears this opening, and
    // one added meanwhile does not.
    for (const auto& [id, handlers] : snapshot) {
        opening(handlers);
    }
}

void DesktopNotifications::OpenLocal(const std::string& title, const std::string& body) {
    // Title and body are captured by value, since a held opening can run long after the caller's
    // strings are gone.
    Deliver([title, body](const NotificationHandlers& handlers) {
        if (handlers.onLocalOpened) {
            handlers.onLocalOpened(title, body);
        }
    });
}

void DesktopNotifications::OpenRemote(const PushData& data) {
    Deliver([data](const NotificationHandlers& handlers) {
        if (handlers.onRemoteOpened) {
            handlers.onRemoteOpened(data);
        }
    });
}

}  // namespace bumpfall
