/*
 * Saves and reads secrets over a private real keyring, with no secret service at all, and over a
 * store in memory. The first test also asks the keyring directly through gdbus, so that counting
 * items and locking the collection don't depend on the code under test. A failed save shows in its
 * result, whereas a read gives an empty text for whatever it can't get.
 */
#include "ai/Keychain.h"

#include "core/Snapshot.h"
#include "support/MemorySecretStore.h"
#include "support/Services.h"

namespace velisto {
namespace {

/// Calls the keyring's service by hand, past the store.
QByteArray callKeyring(const QString& method, const QString& argument)
{
    return runTool("gdbus",
                   {"call", "--session", "--dest", "org.freedesktop.secrets", "--object-path",
                    "/org/freedesktop/secrets", "--method", "org.freedesktop.Secret.Service." + method, argument});
}

void lockKeyring()
{
    callKeyring("Lock", "[objectpath '/org/freedesktop/secrets/collection/login']");
}

/// The items of an account, locked or not, as the keyring itself lists them.
qsizetype itemsOf(const QString& account)
{
    // Each item found is printed as an object path with this prefix, so counting the prefix counts
    // the items without parsing the reply.
    return callKeyring("SearchItems", "{'service': 'velisto.obs', 'account': '" + account + "'}")
        .count("/org/freedesktop/secrets/collection/");
}

TEST(Keychain, KeepsOneSecretPerAccountInTheRealKeyringAndReportsWhenThatIsLocked)
{
    const PrivateKeyring keyring;
    SystemSecretStore store;
    Keychain keychain(store);
    // Emptying an account that holds nothing yet is no error.
    EXPECT_TRUE(succeeded(keychain.save("", Keychain::falAccount)));

    ASSERT_TRUE(succeeded(keychain.save("alt", Keychain::falAccount)));
    ASSERT_TRUE(succeeded(keychain.save("Schlüssel 🔑", Keychain::falAccount)));
    ASSERT_TRUE(succeeded(keychain.save("passwort", Keychain::obsAccount)));
    EXPECT_EQ(keychain.read(Keychain::falAccount), "Schlüssel 🔑");
    EXPECT_EQ(itemsOf(Keychain::falAccount), 1);

    ASSERT_TRUE(succeeded(keychain.save("", Keychain::falAccount)));
    EXPECT_EQ(keychain.read(Keychain::falAccount), "");
    EXPECT_EQ(keychain.read(Keychain::obsAccount), "passwort");

    lockKeyring();
    EXPECT_FALSE(keychain.save("neu", Keychain::obsAccount));
    EXPECT_FALSE(keychain.save("", Keychain::obsAccount));
}

TEST(Keychain, WithoutASecretServiceNothingCountsAsStored)
{
    SystemSecretStore store;
    Keychain keychain(store);

    EXPECT_EQ(errorOf(keychain.save("geheim", Keychain::falAccount)),
              "Der Schlüsselbund ist gesperrt oder nicht erreichbar.");
    EXPECT_EQ(keychain.read(Keychain::falAccount), "");
}

TEST(Keychain, ReadsNothingThatIsNoTextAndNothingForScreenshots)
{
    MemorySecretStore store;
    // These two bytes are not valid UTF-8, so the entry exists but holds no text.
    store.secrets = {{"binary", "\xff\xfe"}, {"text", "geheim"}};
    const Keychain keychain(store);
    EXPECT_EQ(keychain.read("binary"), "");

    Snapshot::configure({"velisto", "--snapshot", "/tmp"});
    EXPECT_EQ(keychain.read("text"), "");
    // The setting outlives this test, so it is cleared for those that follow.
    Snapshot::configure({});
}

} // namespace
} // namespace velisto
