/*
 * Compares the installed version with the one named by the configuration and, when an update is
 * due, shows a dialog leading to the store. Awake binds the buttons and hides the container, then
 * a delayed call reads the configuration and hands it to ShowInAppUpdateDialog. That method stores
 * the versions and the mode that the display, the button handlers and the analytics events read
 * later, so it has to run before them.
 */
#include "dialogs/InAppUpdateDialog.h"

#include "analytics/GeneralGameEventTracker.h"
#include "lobby/VersionCodeLocal.h"
#include "online/AppVersion.h"
#include "online/ServiceSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/system/ExternalUrl.h"
#include "util/ToolUtils.h"
#include "widgets/AnimatedButton.h"
#include "widgets/Popup.h"

namespace bumpfall {

EngineLocal<InAppUpdateDialog*> InAppUpdateDialog::Instance;

namespace {

using CorvaneEventTracker::GeneralGameEventTracker;

const char* NameOf(UPDATE_MODE mode) {
    switch (mode) {
        case UPDATE_MODE::SoftUpdate:
            return "SoftUpdate";
        case UPDATE_MODE::ForceUpdate:
            return "ForceUpdate";
        case UPDATE_MODE::Disable:
            // Disable shares the final return with any value outside the enumerators, so the
            // result is never null.
            break;
    }
    return "Disable";
}

}  // namespace

void InAppUpdateDialog::Awake() {
    if (Instance != nullptr && Instance != this) {
        // The duplicate returns before scheduling the delayed call, so it neither reads the
        // configuration nor shows anything.
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(&gameObject());
    if (btnUpdate != nullptr) {
        btnUpdate->onClick.AddListener([this] { OnUpdateClick(); });
    }
    if (btnCancel != nullptr) {
        btnCancel->onClick.AddListener([this] { OnCancelClick(); });
    }
    if (goContainer != nullptr) {
        goContainer->SetActive(false);
    }
    // The configuration is read this once: a later activation does not reach the dialog.
    ToolUtils::DelayFunction(
        this,
        [this] {
            // Runs before the next line reads NewVersion and UpdateMode; an absent version is
            // passed on as an empty string.
            gameConfig.UpdateConfigData();
            ShowInAppUpdateDialog(gameConfig.NewVersion.value_or(""), gameConfig.UpdateMode);
        },
        kDecideDelay);
}

void InAppUpdateDialog::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void InAppUpdateDialog::ShowInAppUpdateDialog(const std::string& newVersion, UPDATE_MODE mode) {
    sNewVersion = newVersion;
    updateMode = mode;
    sCurrentVersion = kApplicationVersion;
    // HasNewerVersion reads the two version fields, so both are set above first; Disable skips the
    // comparison altogether.
    const bool isShowUpdateDialog = updateMode != UPDATE_MODE::Disable && HasNewerVersion();
    Log::Info(std::string("cvnlog isShowUpdateDialog ") + (isShowUpdateDialog ? "True" : "False") +
              " || sNewVersion " + sNewVersion + " || updateMode " + NameOf(updateMode));
    if (isShowUpdateDialog) {
        ActiveDialog();
    }
}

bool InAppUpdateDialog::HasNewerVersion() const {
    // The namespace qualifier is needed: the member of the same name hides the free function, and
    // an unqualified call with two arguments would not compile.
    return bumpfall::HasNewerVersion(sCurrentVersion, sNewVersion);
}

void InAppUpdateDialog::ActiveDialog() {
    if (btnCancel != nullptr) {
        // Set on each showing, so a soft update shown after a forced one gets its cancel button
        // back.
        btnCancel->gameObject().SetActive(updateMode != UPDATE_MODE::ForceUpdate);
    }
    if (goContainer != nullptr) {
        goContainer->SetActive(true);
    }
    if (updateMode == UPDATE_MODE::ForceUpdate) {
        GeneralGameEventTracker::LogDialogForceUpdateShow(sCurrentVersion, sNewVersion);
    } else {
        GeneralGameEventTracker::LogDialogSoftUpdateShow(sCurrentVersion, sNewVersion);
    }
}

void InAppUpdateDialog::CloseDialog() {
    if (popup != nullptr) {
        // Closing goes through the Popup when one is set; otherwise the container is switched off
        // directly, as in Awake.
        popup->_Close();
    } else if (goContainer != nullptr) {
        goContainer->SetActive(false);
    }
}

void InAppUpdateDialog::OnUpdateClick() {
    ExternalUrl::OpenURL(ServiceSettings::Current().StorePageUrl());
    if (updateMode == UPDATE_MODE::ForceUpdate) {
        GeneralGameEventTracker::LogDialogForceUpdateClick(sCurrentVersion, sNewVersion);
        return;  // no way out but the store
    }
    CloseDialog();
    GeneralGameEventTracker::LogDialogSoftUpdateClick(sCurrentVersion, sNewVersion);
}

void InAppUpdateDialog::OnCancelClick() {
    CloseDialog();
    GeneralGameEventTracker::LogDialogSoftUpdateCancel(sCurrentVersion, sNewVersion);
}

}  // namespace bumpfall
