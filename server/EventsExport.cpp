/*
 * Writes stored events as the store hands them over, one per line, with params and user properties
 * parsed so that they come out as nested JSON instead of quoted text.
 */
#include "EventsExport.h"

#include <nlohmann/json.hpp>

namespace bumpfall::server {

void ExportEvents(Store& store, int64_t since, std::ostream& out) {
    store.ReadEvents(since, [&out](const StoredEvent& e) {
        nlohmann::json line = {
            {"id", e.id},
            {"receivedAt", e.receivedAt},
            {"uid", e.uid},
            {"name", e.event.name},
            {"params", nlohmann::json::parse(e.event.paramsJson, nullptr, false)},
            {"userProperties", nlohmann::json::parse(e.userPropertiesJson, nullptr, false)}};
        // An event without a client time has no "time" key at all.
        if (e.event.clientTime) {
            line["time"] = *e.event.clientTime;
        }
        out << line.dump() << '\n';
    });
    out.flush();
}

}  // namespace bumpfall::server
