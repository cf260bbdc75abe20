/*
 * Reads and saves secrets as UTF-8 text on top of the secret store.
 */
#include "ai/Keychain.h"

#include "base/Text.h"
#include "core/Snapshot.h"

namespace velisto {

QString Keychain::read(const QString& account) const
{
    // In the screenshot mode the store is not even asked.
    return Snapshot::folder() ? QString() : textIfUtf8(m_store.lookup(account));
}

Result<void> Keychain::save(const QString& secret, const QString& account)
{
    return secret.isEmpty() ? m_store.remove(account) : m_store.store(account, secret.toUtf8());
}

} // namespace velisto
