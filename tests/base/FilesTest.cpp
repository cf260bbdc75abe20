#include "base/Files.h"

#include "support/Support.h"

#include <sys/stat.h>

namespace velisto {

using testing::ElementsAre;

TEST(Files, AnAbandonedOrRefusedWriteLeavesTheOldFileAndNothingElse)
{
    const TestFolder folder;
    const QString target = folder.write("a.json", "old");
    {
        auto pending = PendingFile::create(target);
        ASSERT_TRUE(succeeded(pending->append("half")));
    }
    folder.makeReadOnly();

    EXPECT_EQ(errorOf(writeFile(target, "new")), "Die Zugriffsrechte fehlen.");
    EXPECT_EQ(contentsOf(target), "old");
    EXPECT_THAT(folder.entries(), ElementsAre("a.json"));
}

TEST(Files, WritingThroughALinkKeepsTheLink)
{
    const TestFolder folder;
    const QString real = folder.write("real/a.json", "old");
    QFile::link(real, folder / "link.json");

    ASSERT_TRUE(succeeded(writeFile(folder / "link.json", "new")));
    EXPECT_EQ(contentsOf(real), "new");
}

TEST(Files, CopiesOfUnreadableFilesNeverReplaceEachOther)
{
    const TestFolder folder;
    for (const char* broken : {"one", "one", "two"})
        ASSERT_TRUE(succeeded(keepUnreadableCopy(folder.write("takes.json", broken))));

    EXPECT_THAT(folder.entries(), ElementsAre("takes.json", "takes.unlesbar 2.json", "takes.unlesbar.json"));
    EXPECT_EQ(contentsOf(folder / "takes.unlesbar.json"), "one");
    EXPECT_EQ(contentsOf(folder / "takes.unlesbar 2.json"), "two");
}

TEST(Files, OnlyRegularFilesAreRead)
{
    const TestFolder folder;
    mkfifo(qPrintable(folder / "pipe"), 0600);
    for (const QString& path : {folder / "pipe", folder / "missing", folder.path(), QString("/dev/zero")})
        EXPECT_FALSE(readFile(path)) << path;
}

} // namespace velisto
