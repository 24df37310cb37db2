#pragma once
// The account system base: the account id, the stored current and first
// accounts of the device, the end of an authentication and the
// account-changed event (previous id, current id; previous empty when
// nothing changed).
#include <string>

#include "game/cloud/CloudRecords.h"
#include "game/cloud/Ecs.h"
#include "game/core/CallbackList.h"

namespace CorvaneCommon::Cloud {

class CloudService;

using AccountChanged = CallbackList<const std::string&, const std::string&>;

class IAccount {
public:
    virtual ~IAccount() = default;
    virtual bool IsAuthenticated() const = 0;
    virtual std::string AccountId() const = 0;
    virtual void Authenticate(AuthenticationResponseDelegate callback) = 0;
    virtual AccountChanged& OnAccountChanged() = 0;
};

class AccountSystem : public IAccount, public virtual ISystem {
public:
    explicit AccountSystem(CloudService& service) : _cloudService(service) {}

    bool IsAuthenticated() const override { return false; }
    std::string AccountId() const override { return _accountId; }
    AccountChanged& OnAccountChanged() override { return _onAccountChanged; }
    void Reset() override {}
    // Authenticates again (without a callback) while authenticated.
    virtual void RecheckAccountId();

    // Every account system ends an authentication here.
    void InternalAuthenticateFinished(const AuthenticationResponseDelegate& callback, ResultCode resultCode,
                                      AuthenticationResponseData responseData);

protected:
    // Stores the account as current (and as the device's first when none is);
    // true, with the previous id, when the current account was another.
    bool UpdateAccountId(const std::string& account, std::string& previous);

    CloudService& _cloudService;
    std::string _accountId;
    AccountChanged _onAccountChanged;
};

} // namespace CorvaneCommon::Cloud
