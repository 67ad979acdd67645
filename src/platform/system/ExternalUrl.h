#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bumpfall {

// Opening a web address or a store page with the platform. Every address asked for is recorded and
// logged; an installed opener (e.g. the desktop browser) gets it too. Failures are not reported: the
// caller goes on as if the page had opened. The record and the opener are the current engine's.
class ExternalUrl {
public:
    using Opener = std::function<void(const std::string& url)>;

    ExternalUrl() = delete;

    static void OpenURL(const std::string& url);
    // None: addresses are only recorded.
    static void SetOpener(Opener opener);

    // The addresses asked for since start or since the last ResetRecord(), oldest first.
    static std::vector<std::string> opened();
    static void ResetRecord();
};

}  // namespace bumpfall
