#include "recording/BookWriter.h"

#include "base/Files.h"

#include <QFile>

namespace velisto {

BookWriter::~BookWriter()
{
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
    const quint64 number = ++m_newest;
    m_writes.start(
        [this, store, book, number](const std::stop_token&) -> std::optional<Written> {
            if (number != m_newest)
                return std::nullopt;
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
    if (m_fileNeedsCopy && QFile::exists(store.bookFile())) {
        const Result<QString> copy = keepUnreadableCopy(store.own, store.bookFile());
        if (!copy) {
            written.saved = fail(copy.error());
            return written;
        }
        written.keptCopy = *copy;
    }
    written.saved = store.save(book);
    if (written.saved)
        m_fileNeedsCopy = false;
    return written;
}

} // namespace velisto
