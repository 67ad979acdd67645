#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

// Starts the social SDK once when created and sends its app-activation signal. A failed start is only
// logged; nothing depends on it.
class FacebookSDKInit : public Component {
public:
    void Awake() override;

private:
    static void InitCallback();
};

}  // namespace bumpfall
