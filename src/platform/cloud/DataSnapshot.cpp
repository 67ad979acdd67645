#include "platform/cloud/DataSnapshot.h"

namespace bumpfall {

std::optional<std::string> DataSnapshot::ChildText(std::string_view child) const {
    const JsonValue* found = value.Find(child);
    if (found == nullptr) {
        return std::nullopt;
    }
    return found->IsString() ? found->AsString() : found->Dump();
}

}  // namespace bumpfall
