#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace bumpfall {

class MainThreadDispatcher;

// Reads "services.cfg" of `dataDir` on top of the defaults for `serverUrl` (may be empty), makes it
// the current ServiceSettings and installs the platform services that follow from it: the Google
// sign-in through the browser and the opening of web pages in the browser (store pages are only
// recorded: the desktop has no store).
void InstallOutsideServices(const std::filesystem::path& dataDir, const std::string& serverUrl,
                            std::shared_ptr<MainThreadDispatcher> dispatcher);

}  // namespace bumpfall
