/*
 * Saves books on a queued job, where each gets a rising number and a waiting one gives way to a
 * newer one for the same file. `saveNow`, `expectFile` and the destructor wait for the queue
 * before they go on.
 */
#include "recording/BookWriter.h"

#include "base/Files.h"

#include <QFile>

namespace velisto {

BookWriter::~BookWriter()
{
    // Must precede the wait, so that writes completed during it call nobody back.
    m_closing = true;
    finish();
}

void BookWriter::expectFile(bool needsCopy)
{
    finish();
    m_fileNeedsCopy = needsCopy;
}

void BookWriter::saveLater(const FreeStore& store, const TakeBook& book, std::function<void(const Written&)> done)
{
    const quint64 number = ++m_handedOver;
    {
        const std::scoped_lock lock(m_newestLock);
        m_newest[store.bookFile()] = number;
    }
    m_writes.start(
        [this, store, book, number](const std::stop_token&) -> std::optional<Written> {
            {
                const std::scoped_lock lock(m_newestLock);
                // Checked when the turn comes: if 1 and 2 wait for one file and 3 for another, 1
                // is dropped and 2 and 3 are written.
                if (m_newest.value(store.bookFile()) != number)
                    return std::nullopt;
            }
            return write(store, book);
        },
        [this, done = std::move(done)](const std::optional<Written>& written) {
            if (written && !m_closing)
                done(*written);
        });
}

BookWriter::Written BookWriter::saveNow(const FreeStore& store, const TakeBook& book)
{
    finish();
    return write(store, book);
}

BookWriter::Written BookWriter::write(const FreeStore& store, const TakeBook& book)
{
    Written written;
    const Result<QString> copy =
        keepAside(store.own, store.bookFile(), [this] { return m_fileNeedsCopy ? Aside::unreadable : Aside::none; });
    // Without the copy the unreadable file is not replaced, and the flag stays set for the next
    // attempt.
    if (!copy) {
        written.saved = fail(copy.error());
        return written;
    }
    written.keptCopy = *copy;
    written.saved = store.save(book);
    if (written.saved)
        m_fileNeedsCopy = false;
    return written;
}

} // namespace velisto
