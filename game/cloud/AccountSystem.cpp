/*
 * Finishes an authentication by comparing the new account id with the one stored as current.
 * InternalAuthenticateFinished takes the outcome, lets UpdateAccountId store the id and detect a
 * switch, then informs the caller and the account-changed listeners.
 */
#include "game/cloud/AccountSystem.h"

#include "engine/store/SettingsStore.h"
#include "game/cloud/CloudConstant.h"
#include "game/cloud/CloudService.h"

namespace CorvaneCommon::Cloud {

void AccountSystem::RecheckAccountId() {
    if (IsAuthenticated()) Authenticate(nullptr);
}

bool AccountSystem::UpdateAccountId(const std::string& account, std::string& previous) {
    _accountId = account;
    previous.clear();
    // Written only while absent, so later accounts do not replace the first.
    if (!eng::SettingsStore::HasKey(CloudConstant::DEFAULT_ACCOUNT_KEY))
        eng::SettingsStore::SetString(CloudConstant::DEFAULT_ACCOUNT_KEY, account);
    bool changed = false;
    // Without a stored current account there is nothing to differ from, so a first sign-in is no
    // conflict.
    if (eng::SettingsStore::HasKey(CloudConstant::CURRENT_ACCOUNT_KEY)) {
        const std::string current = eng::SettingsStore::GetString(CloudConstant::CURRENT_ACCOUNT_KEY);
        if (current != account) {
            previous = current;
            changed = true;
        }
    }
    eng::SettingsStore::SetString(CloudConstant::CURRENT_ACCOUNT_KEY, account);
    return changed;
}

void AccountSystem::InternalAuthenticateFinished(const AuthenticationResponseDelegate& callback,
                                                 ResultCode resultCode, AuthenticationResponseData responseData) {
    // A failure leaves the stored ids as they were and raises no event.
    if (resultCode == ResultCode::Failure) {
        if (callback) callback(ResultCode::Failure, responseData);
        return;
    }
    std::string previous;
    const bool changed = UpdateAccountId(responseData.accountId, previous);
    responseData.previousAccountId = previous;
    if (callback) callback(changed ? ResultCode::SuccessWithConflict : ResultCode::Success, responseData);
    if (changed) _cloudService.SavePreferences();
    // Raised on every success, after the caller's callback, even when the account is the same.
    _onAccountChanged.Invoke(previous, _accountId);
}

} // namespace CorvaneCommon::Cloud
