/*
 * Keeps secrets in a public map that a test can fill and inspect, and passes both kinds of change
 * through `permission`, which fails while `refusesChanges` is set; lookups work regardless.
 */
#pragma once

#include "platform/desktop/SecretStore.h"

#include <QMap>

namespace velisto {

/// Stands in for the keyring.
class MemorySecretStore : public SecretStore {
public:
    QMap<QString, QByteArray> secrets;
    bool refusesChanges = false;

    // An unknown account gives an empty array, just like an empty secret.
    QByteArray lookup(const QString& account) override { return secrets.value(account); }

    Result<void> store(const QString& account, const QByteArray& secret) override
    {
        return permission().map([&] { secrets.insert(account, secret); });
    }

    Result<void> remove(const QString& account) override
    {
        return permission().map([&] { secrets.remove(account); });
    }

private:
    Result<void> permission() const
    {
        return refusesChanges ? fail("Der Schlüsselbund ist gesperrt.") : Result<void>();
    }
};

} // namespace velisto
