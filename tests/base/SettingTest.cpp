/*
 * Tries Preferences against files in a temporary folder: values written by one object and read by
 * the next, values of a wrong type, and changes that reach an observer.
 */
#include "base/Setting.h"

#include "support/Support.h"

namespace velisto {

namespace {

struct Preferences : Observable {
    explicit Preferences(const QString& file, SettingsStore::Access access = SettingsStore::Access::readWrite)
        : store(file, access)
    {}

    // Must stay above the settings: members are built in the order of their declaration, and each
    // setting is handed the store.
    SettingsStore store;
    Setting<double> size{this, store, "size", 44};
    Setting<bool> linked{this, store, "obs.linked", true};
    Setting<QString> style{this, store, "style", "plain"};
    Setting<QStringList> recent{this, store, "recent"};
};

} // namespace

TEST(Setting, ComesBackInTheNextRunUnlessTheStoreIsReadOnly)
{
    const TestFolder folder;
    {
        Preferences first(folder / "first.conf");
        first.size = 47.5;
        first.linked = false;
        first.style = "- kurz, klar\n- „schön“";
        first.recent = {"/a, b"};
    }
    QFile::copy(folder / "first.conf", folder / "second.conf"); // Qt remembers the types of a file that it has open.
    Preferences(folder / "second.conf", SettingsStore::Access::readOnly).size = 20;

    const Preferences next(folder / "second.conf");
    EXPECT_EQ(next.size(), 47.5);
    EXPECT_FALSE(next.linked());
    EXPECT_EQ(next.style(), "- kurz, klar\n- „schön“");
    EXPECT_EQ(next.recent(), QStringList{"/a, b"});
}

TEST(Setting, AValueOfAnotherTypeReadsAsTheDefault)
{
    const TestFolder folder;
    // Qt's ini format takes an unquoted comma as a list separator, so style holds a list here and
    // not a string.
    const Preferences read(folder.write("a.conf", "[General]\nsize=nan\nobs.linked=nein\nstyle=a, b\n"));
    EXPECT_EQ(read.size(), 44);
    EXPECT_TRUE(read.linked());
    EXPECT_EQ(read.style(), "plain");
}

TEST(Observe, RefreshesOnceForAllChangesOfATurn)
{
    const TestFolder folder;
    Preferences preferences(folder / "a.conf");
    QList<double> seen;
    const auto view = std::make_unique<QObject>();
    observe({&preferences}, view.get(), [&] { seen.append(preferences.size()); });

    preferences.size = 50;
    preferences.size = 60;
    settle();
    preferences.size = 60;
    settle();
    // 44 comes from the call that observe makes at once; 50 is replaced before the turn ends, and
    // setting 60 again is no change.
    EXPECT_THAT(seen, testing::ElementsAre(44, 60));
}

} // namespace velisto
