#pragma once

#include <string>

#include "platform/json/JsonValue.h"

namespace bumpfall {

// The analytics intake's documented bounds. The intake refuses a whole batch for one event out of
// bounds, so each event is checked on its own before it is queued. Each check answers "" when the
// entry is within bounds, otherwise what is wrong with it.
namespace AnalyticsBounds {

inline constexpr std::size_t kMaxNameLength = 40;
inline constexpr std::size_t kMaxParams = 25;
inline constexpr std::size_t kMaxTextBytes = 1024;
inline constexpr std::size_t kMaxPropertyBytes = 256;
inline constexpr std::size_t kMaxProperties = 25;

// `params`: an object of text or number values.
std::string CheckEvent(const std::string& name, const JsonValue& params);
std::string CheckUserProperty(const std::string& name, const std::string& value);

}  // namespace AnalyticsBounds

}  // namespace bumpfall
