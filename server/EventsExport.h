#pragma once

#include "Store.h"

#include <cstdint>
#include <ostream>

namespace bumpfall::server {

// Writes the analytics events received at or after `since` (Unix seconds) as JSON lines, oldest first.
void ExportEvents(Store& store, int64_t since, std::ostream& out);

}  // namespace bumpfall::server
