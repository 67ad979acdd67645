/*
 * Tracks whether the cloud services are usable and sends analytics events once they are.
 * CheckAndFixDependenciesAsync opens the gate when its check succeeds, WaitUntilInitialized polls
 * that gate for components, and LogEvent drops events while it is closed. LogEvent reads its flat
 * list in pairs, turning each name into text and each value into a JSON value plus a matching
 * piece of log text.
 */
#include "online/FirebaseManager.h"

#include <optional>
#include <utility>

#include "platform/cloud/CloudAnalytics.h"
#include "platform/cloud/CloudApp.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace bumpfall {

namespace {

constexpr float kReadinessPoll = 0.1f;  // seconds

// The parameter's value for the analytics service and its log text; nothing for a missing value.
std::optional<std::pair<JsonValue, std::string>> ConvertParam(const EventParam& param) {
    struct Visitor {
        std::optional<std::pair<JsonValue, std::string>> operator()(std::monostate) const {
            return std::nullopt;
        }
        std::optional<std::pair<JsonValue, std::string>> operator()(const std::string& v) const {
            return {{v, v}};
        }
        std::optional<std::pair<JsonValue, std::string>> operator()(const char* v) const {
            if (v == nullptr) {
                return std::nullopt;
            }
            return {{std::string(v), std::string(v)}};
        }
        std::optional<std::pair<JsonValue, std::string>> operator()(std::int32_t v) const {
            // Both integer widths are sent as 64-bit, so the receiving side sees one integer type.
            return {{static_cast<std::int64_t>(v), std::to_string(v)}};
        }
        std::optional<std::pair<JsonValue, std::string>> operator()(std::int64_t v) const {
            return {{v, std::to_string(v)}};
        }
        std::optional<std::pair<JsonValue, std::string>> operator()(float v) const {
            return {{static_cast<double>(v), JsonValue(static_cast<double>(v)).Dump()}};
        }
        std::optional<std::pair<JsonValue, std::string>> operator()(double v) const {
            return {{v, JsonValue(v).Dump()}};
        }
        std::optional<std::pair<JsonValue, std::string>> operator()(bool v) const {
            // Booleans go out as the text "True" or "False", not as JSON booleans.
            const std::string text = v ? "True" : "False";
            return {{text, text}};
        }
    };
    return std::visit(Visitor{}, param);
}

std::string NameOf(const EventParam& param) {
    if (const auto* text = std::get_if<std::string>(&param)) {
        return *text;
    }
    if (const auto* text = std::get_if<const char*>(&param); text != nullptr && *text != nullptr) {
        return *text;
    }
    // A name that is not text, or is a null pointer, becomes an empty name; the pair is still
    // sent.
    return {};
}

}  // namespace

FirebaseManager& FirebaseManager::GetInstance() {
    return Engine::Current().Service<FirebaseManager>();
}

Routine FirebaseManager::WaitUntilInitialized(std::function<void()> onReady) {
    // The gate is tested before the first wait, so when it is already open onReady runs without
    // the 0.1 second delay.
    while (!GetInstance().IsInitSuccessful()) {
        co_await WaitForSeconds(kReadinessPoll);
    }
    if (onReady) {
        onReady();
    }
}

void FirebaseManager::CheckAndFixDependenciesAsync(std::function<void()> OnSuccess,
                                                   std::function<void()> OnFail) {
    CloudApp::GetInstance().CheckDependencies(
        [this, OnSuccess = std::move(OnSuccess), OnFail = std::move(OnFail)](DependencyStatus status) {
            if (status == DependencyStatus::Available) {
                if (OnSuccess) {
                    // The action runs while the gate is still closed, so setup done in it is
                    // finished before any waiting component proceeds. An event logged from inside
                    // it is dropped.
                    OnSuccess();
                }
                isInitSuccessful = true;
                return;
            }
            Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                       DependencyStatusName(status));
            if (OnFail) {
                OnFail();
            }
        });
}

void FirebaseManager::LogEvent(const std::string& nameEvent, const std::vector<EventParam>& eventParams) {
    // The development environment sends nothing.
    if (Application::isEditor() || !GetInstance().IsInitSuccessful()) {
        return;
    }
    // An event without parameters still needs a JSON object, so an empty one is sent.
    if (eventParams.empty()) {
        CloudAnalytics::GetInstance().LogEvent(nameEvent, JsonValue::MakeObject());
        Log::Info("CvnLogEvent: " + nameEvent);
        return;
    }
    JsonValue params = JsonValue::MakeObject();
    std::string logText = " ";
    // The bound requires a complete pair: with 5 elements, i = 0 and i = 1 pass (1 < 5, 3 < 5),
    // and i = 2 stops because 5 < 5 is false.
    for (size_t i = 0; 2 * i + 1 < eventParams.size(); ++i) {
        const std::string name = NameOf(eventParams[2 * i]);
        auto converted = ConvertParam(eventParams[2 * i + 1]);
        // A missing value drops its name as well, and the following pairs keep their positions
        // because indexing does not depend on what was sent.
        if (!converted) {
            continue;
        }
        logText += name + ":" + converted->second + "  ||  ";
        params.Set(name, std::move(converted->first));
    }
    CloudAnalytics::GetInstance().LogEvent(nameEvent, std::move(params));
    Log::Info("CvnLogEvent: " + nameEvent + " ::::: " + logText);
}

}  // namespace bumpfall
