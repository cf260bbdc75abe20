#include "platform/desktop/SecretStore.h"

// GLib uses this word, which Qt defines as a macro, as a name.
#undef signals
#include <libsecret/secret.h>

namespace velisto {

namespace {

constexpr const char* service = "velisto.obs";

const SecretSchema* schema()
{
    static const SecretSchema value = [] {
        SecretSchema made{};
        made.name = "org.freedesktop.Secret.Generic";
        made.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
        made.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        made.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return &value;
}

/// The attributes that find the item of one account.
class Item {
public:
    explicit Item(const QString& account)
        : m_attributes(
            secret_attributes_build(schema(), "service", service, "account", qUtf8Printable(account), nullptr))
    {}
    ~Item() { g_hash_table_unref(m_attributes); }
    Q_DISABLE_COPY_MOVE(Item)

    GHashTable* attributes() const { return m_attributes; }

    /// The keyring has answered, and it holds no such item, not even a locked one.
    bool isKnownToBeAbsent() const
    {
        GError* error = nullptr;
        GList* found = secret_password_searchv_sync(schema(), m_attributes, SECRET_SEARCH_ALL, nullptr, &error);
        const bool absent = found == nullptr && error == nullptr;
        g_list_free_full(found, g_object_unref);
        g_clear_error(&error);
        return absent;
    }

private:
    GHashTable* m_attributes;
};

Error outOfReach()
{
    return {"Der Schlüsselbund ist gesperrt oder nicht erreichbar."};
}

} // namespace

SystemSecretStore::~SystemSecretStore()
{
    secret_service_disconnect();
}

QByteArray SystemSecretStore::lookup(const QString& account)
{
    gchar* found = secret_password_lookupv_sync(schema(), Item(account).attributes(), nullptr, nullptr);
    QByteArray secret(found);
    secret_password_free(found);
    return secret;
}

Result<void> SystemSecretStore::store(const QString& account, const QByteArray& secret)
{
    const QByteArray label = "Velisto: " + account.toUtf8();
    if (secret_password_storev_sync(schema(), Item(account).attributes(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                    secret.constData(), nullptr, nullptr)
        == FALSE)
        return fail(outOfReach());
    return {};
}

Result<void> SystemSecretStore::remove(const QString& account)
{
    // Clearing passes over a locked item without a word. A lookup asks to unlock it, and the search has the last word.
    lookup(account);
    const Item item(account);
    secret_password_clearv_sync(schema(), item.attributes(), nullptr, nullptr);
    if (!item.isKnownToBeAbsent())
        return fail(outOfReach());
    return {};
}

} // namespace velisto
