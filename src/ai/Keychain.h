#pragma once

#include "platform/desktop/SecretStore.h"

namespace velisto {

/// The only place where keys and passwords are kept. Read one when it is needed, but never while painting: a locked
/// keyring asks the user first.
class Keychain {
public:
    static constexpr const char* anthropicAccount = "anthropic-api-key";
    static constexpr const char* falAccount = "fal-api-key";
    static constexpr const char* elevenLabsAccount = "elevenlabs-api-key";
    static constexpr const char* obsAccount = "obs-websocket";

    explicit Keychain(SecretStore& store)
        : m_store(store)
    {}

    /// The empty text when there is no readable secret, and always in the screenshot mode.
    QString read(const QString& account) const;

    /// The empty text deletes the secret. After a failure the old one is still there.
    [[nodiscard]] Result<void> save(const QString& secret, const QString& account);

private:
    SecretStore& m_store;
};

} // namespace velisto
