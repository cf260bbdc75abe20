#include "ai/Keychain.h"

#include "core/Snapshot.h"
#include "support/MemorySecretStore.h"
#include "support/Services.h"

namespace velisto {
namespace {

void lockKeyring()
{
    runTool("gdbus", {"call", "--session", "--dest", "org.freedesktop.secrets", "--object-path",
                      "/org/freedesktop/secrets", "--method", "org.freedesktop.Secret.Service.Lock",
                      "[objectpath '/org/freedesktop/secrets/collection/login']"});
}

TEST(Keychain, KeepsOneSecretPerAccountInTheRealKeyringAndReportsWhenThatIsLocked)
{
    const PrivateKeyring keyring;
    SystemSecretStore store;
    Keychain keychain(store);
    EXPECT_TRUE(succeeded(keychain.save("", Keychain::falAccount)));

    ASSERT_TRUE(succeeded(keychain.save("alt", Keychain::falAccount)));
    ASSERT_TRUE(succeeded(keychain.save("Schlüssel 🔑", Keychain::falAccount)));
    ASSERT_TRUE(succeeded(keychain.save("passwort", Keychain::obsAccount)));
    EXPECT_EQ(keychain.read(Keychain::falAccount), "Schlüssel 🔑");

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
    store.secrets = {{"binary", "\xff\xfe"}, {"text", "geheim"}};
    const Keychain keychain(store);
    EXPECT_EQ(keychain.read("binary"), "");

    Snapshot::configure({"velisto", "--snapshot", "/tmp"});
    EXPECT_EQ(keychain.read("text"), "");
    Snapshot::configure({});
}

} // namespace
} // namespace velisto
