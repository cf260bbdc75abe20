/*
 * Checks the writer that puts take books on disk, with real files in a test folder. Books go in
 * through saveLater, which reports through a callback, or through saveNow, which returns the
 * result; finish waits until the queued ones are done. What counts is then read back from the disk
 * through FreeStore, not asked of the writer.
 */
#include "recording/BookWriter.h"

#include "support/Support.h"

#include <algorithm>

namespace velisto {

namespace {

TakeBook bookSaying(const QString& text)
{
    // One take is enough to tell books apart: its text is the mark that storedText reads back.
    return {{{.ende = 1, .text = text}}};
}

class BookWriterTest : public testing::Test {
protected:
    QString storedText() const { return store.load().value().takes.value(0).text; }

    TestFolder folder;
    FreeStore store = FreeStore::inside(folder.path());
};

} // namespace

TEST_F(BookWriterTest, BooksReachTheFileInTheOrderInWhichTheyWereHandedOver)
{
    BookWriter writer;
    std::vector<int> seen;
    constexpr int count = 50;
    for (int version = 1; version <= count; ++version) {
        // The callback reads the file at the moment of the report, so a book that landed out of
        // turn would show as a falling number. How many reports come is left open, as a waiting
        // book may give way to a newer one.
        writer.saveLater(store, bookSaying(QString::number(version)), [&](const BookWriter::Written& written) {
            EXPECT_TRUE(written.saved);
            seen.push_back(storedText().toInt());
        });
    }
    writer.finish();
    EXPECT_EQ(storedText(), QString::number(count));
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::ranges::is_sorted(seen));
    EXPECT_EQ(seen.back(), count);

    writer.saveLater(store, bookSaying("später"), [](const BookWriter::Written&) {});
    // The waiting book is older than this one and must not land on top of it afterwards.
    EXPECT_TRUE(writer.saveNow(store, bookSaying("jetzt")).saved);
    EXPECT_EQ(storedText(), "jetzt");
}

TEST_F(BookWriterTest, ABookIsSkippedOnlyForANewerOneOfTheSameFile)
{
    const TestFolder other;
    const FreeStore elsewhere = FreeStore::inside(other.path());
    BookWriter writer;
    // While the first is being written, the others wait.
    writer.saveLater(store, bookSaying("erste"), [](const BookWriter::Written&) {});
    writer.saveLater(store, bookSaying("hier"), [](const BookWriter::Written&) {});
    writer.saveLater(elsewhere, bookSaying("dort"), [](const BookWriter::Written&) {});
    writer.finish();
    EXPECT_EQ(storedText(), "hier");
    EXPECT_EQ(elsewhere.load().value().takes.value(0).text, "dort");
}

TEST_F(BookWriterTest, WhatWaitsIsWrittenWhenTheWriterGoes)
{
    {
        // The inner scope destroys the writer without finish, so its destructor has to write what
        // still waits.
        BookWriter writer;
        for (const char* text : {"erste", "letzte"}) {
            writer.saveLater(store, bookSaying(text),
                             [](const BookWriter::Written&) { ADD_FAILURE() << "nothing is reported while closing"; });
        }
    }
    EXPECT_EQ(storedText(), "letzte");
}

TEST_F(BookWriterTest, AFailureIsReportedAndAnUnreadableFileIsKeptFirst)
{
    folder.write("Frei/takes.json", "kaputt");
    BookWriter writer;
    writer.expectFile(true);
    std::optional<BookWriter::Written> reported;
    writer.saveLater(store, bookSaying("neu"), [&](const BookWriter::Written& written) { reported = written; });
    writer.finish();
    ASSERT_TRUE(reported);
    EXPECT_TRUE(reported->saved);
    EXPECT_EQ(reported->keptCopy, folder / "Frei/takes.unlesbar.json");
    EXPECT_EQ(contentsOf(reported->keptCopy), "kaputt");
    EXPECT_EQ(storedText(), "neu");
    EXPECT_EQ(writer.saveNow(store, bookSaying("wieder")).keptCopy, "") << "the file is the book's own now";

    // A plain file takes the place of the parent folder, so nothing can be created beneath it.
    const FreeStore nowhere{folder / "Datei/Frei"};
    folder.write("Datei", "kein Ordner");
    EXPECT_FALSE(writer.saveNow(nowhere, bookSaying("neu")).saved);
}

} // namespace velisto
