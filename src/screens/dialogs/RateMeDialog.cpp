/*
 * Decides whether a request for a rating goes through and which of two prompts it brings up.
 * ShowRateDialog works from three stored preferences: the opt-out flag, the time of the last
 * prompt and whether the native prompt was already used. Rate and Never both set the opt-out flag
 * and close the dialog, while "not now" only closes it.
 */
#include "dialogs/RateMeDialog.h"

#include <string>

#include "analytics/GeneralGameEventTracker.h"
#include "online/ServiceSettings.h"
#include "platform/core/EngineLocal.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefsException.h"
#include "platform/system/ExternalUrl.h"
#include "platform/system/NativeReview.h"
#include "util/PlayerPrefX.h"
#include "util/ToolUtils.h"
#include "widgets/AnimatedButton.h"
#include "widgets/Popup.h"

namespace bumpfall {
namespace {

EngineLocal<RateMeDialog*> instance;

}  // namespace

RateMeDialog* RateMeDialog::Instance() {
    return instance;
}

void RateMeDialog::Awake() {
    if (instance != nullptr && instance != this) {
        Destroy(&gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(&gameObject());
    if (btnNotNow != nullptr) {
        btnNotNow->onClick.AddListener([this] { CloseRateDialog(); });
    }
    if (btnNever != nullptr) {
        btnNever->onClick.AddListener([this] { Never(); });
    }
    if (btnRate != nullptr) {
        btnRate->onClick.AddListener([this] { Rate(); });
    }
    if (goContainer != nullptr) {
        goContainer->SetActive(false);
    }
}

void RateMeDialog::OnDestroy() {
    // A duplicate discarded in Awake is not the registered instance, so its teardown must leave
    // the pointer to the surviving one alone.
    if (instance == this) {
        instance = nullptr;
    }
}

void RateMeDialog::ShowRateDialog() {
    if (PlayerPrefX::GetBool(IS_NEVER_SHOW_RATE, false)) {
        return;
    }
    const std::int64_t now = ToolUtils::GetCurrentUnixTimestampSeconds();
    // A missing time counts as 0, which lets the first request through. A gap of exactly 259200
    // seconds is still refused; 259201 passes.
    if (now - PlayerPrefX::GetLong(LAST_TIME_SHOW_RATE, 0) <= ratePeriod) {
        return;
    }
    if (!PlayerPrefX::GetBool(IS_SHOWED_NATIVE_RATE, false)) {
        // Set before the request, so that later calls take the branch with the game's own dialog.
        PlayerPrefX::SetBool(IS_SHOWED_NATIVE_RATE, true);
        NativeReview::RequestReview();
        Log::Info("cvnlog RateMeDialog Call Native Review");
    } else {
        if (goContainer != nullptr) {
            goContainer->SetActive(true);
        }
        Log::Info("cvnlog RateMeDialog Show Rate Me Dialog");
    }
    // The prompt has already been requested here, so a preferences failure is logged rather than
    // thrown at the caller.
    try {
        PlayerPrefX::SetLong(LAST_TIME_SHOW_RATE, now);
    } catch (const PlayerPrefsException& error) {
        Log::Warning(std::string("RateMeDialog: ") + error.what());
    }
}

void RateMeDialog::CloseRateDialog() {
    if (popup != nullptr) {
        popup->_Close();
    } else if (goContainer != nullptr) {
        goContainer->SetActive(false);
    }
}

void RateMeDialog::RateMeInStore() {
    ExternalUrl::OpenURL(ServiceSettings::Current().StorePageUrl());
}

void RateMeDialog::Rate() {
    CorvaneEventTracker::GeneralGameEventTracker::LogRateMeClick();
    RateMeInStore();
    PlayerPrefX::SetBool(IS_NEVER_SHOW_RATE, true);
    CloseRateDialog();
}

void RateMeDialog::Never() {
    PlayerPrefX::SetBool(IS_NEVER_SHOW_RATE, true);
    CloseRateDialog();
}

}  // namespace bumpfall
