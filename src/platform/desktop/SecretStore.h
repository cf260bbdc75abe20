#pragma once

#include "base/Result.h"

#include <QByteArray>

namespace velisto {

/// Where secrets are kept, one for each account. A call can block while the desktop asks to unlock the keyring.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    /// No bytes when there is no such secret or it cannot be read.
    virtual QByteArray lookup(const QString& account) = 0;

    /// Replaces in one step: after a failure the old secret is still there.
    virtual Result<void> store(const QString& account, const QByteArray& secret) = 0;

    /// A secret that does not exist counts as removed.
    virtual Result<void> remove(const QString& account) = 0;
};

/// The user's keyring, through the desktop's Secret Service. Without one nothing can be stored.
class SystemSecretStore : public SecretStore {
public:
    ~SystemSecretStore() override;

    QByteArray lookup(const QString& account) override;
    Result<void> store(const QString& account, const QByteArray& secret) override;
    Result<void> remove(const QString& account) override;
};

} // namespace velisto
