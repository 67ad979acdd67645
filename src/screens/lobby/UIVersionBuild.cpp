/*
 * Writes the version label once, at start, from two constants.
 */
#include "lobby/UIVersionBuild.h"

#include "lobby/VersionCodeLocal.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace bumpfall {

std::string UIVersionBuild::VersionText(const std::string& version, const std::string& versionCodeLocal) {
    return "v" + version + "." + (versionCodeLocal.empty() ? std::string("0") : versionCodeLocal);
}

void UIVersionBuild::Start() {
    txtVersionCode = GetComponent<Text>();
    if (txtVersionCode) {
        txtVersionCode->text = VersionText(kApplicationVersion, kVersionCodeLocal);
    }
}

}  // namespace bumpfall
