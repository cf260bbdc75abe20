#include "core/Snapshot.h"
#include "snapshot/SnapshotSeed.h"
#include "support/ModelFixture.h"

#include <QDirIterator>

namespace velisto {

namespace {

/// Every file below `folder`, with its contents.
QMap<QString, QByteArray> filesIn(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        files.insert(path, contentsOf(path));
    }
    return files;
}

} // namespace

class Staging : public ModelFixture {
public:
    ~Staging() override { Snapshot::configure({}); }
};

TEST_F(Staging, LeavesTheFilesOfTheOpenProjectAlone)
{
    const QString project = openProjectWith(sampleScript());
    model.mode = PrompterMode::frei;
    const QMap<QString, QByteArray> before = filesIn(project);
    ASSERT_TRUE(before.contains(project + "/velisto.json"));

    Snapshot::configure({"velisto", "--snapshot", folder / "Bilder"});
    // The first page changes the mode while the project is still open.
    for (const Snapshot::Page page : allCases<Snapshot::Page>())
        SnapshotSeed::apply(page, model);
    settle();

    EXPECT_EQ(filesIn(project), before);
}

} // namespace velisto
