#pragma once

#include <string>

#include "platform/core/Component.h"

namespace bumpfall {

class Text;

// The version label: "v", the application version, ".", and the build number.
class UIVersionBuild : public Component {
public:
    Text* txtVersionCode = nullptr;

    // The label's text for a version and the contents of the "VersionCodeLocal" resource (empty: unreadable).
    static std::string VersionText(const std::string& version, const std::string& versionCodeLocal);

    void Start() override;
};

}  // namespace bumpfall
