#pragma once

#include "base/Job.h"
#include "recording/FreeStore.h"

#include <QHash>

#include <functional>
#include <mutex>

namespace velisto {

/// Writes take books into their "takes.json", in the order in which they were handed over, so that the main thread
/// need not wait for the disk while the user types. One thread writes at a time.
class BookWriter {
public:
    struct Written {
        Result<void> saved;
        QString keptCopy; ///< Where the unreadable file was kept before it was replaced.
    };

    BookWriter() = default;
    /// Writes what still waits; nothing more is reported.
    ~BookWriter();
    Q_DISABLE_COPY_MOVE(BookWriter)

    /// Whether the file of the book that has just been opened was unreadable and is not yet kept aside, so that it
    /// must be copied before it is replaced.
    void expectFile(bool needsCopy);

    /// On the worker. A book for the same file handed over later makes one that still waits unnecessary, since it
    /// holds all that one holds; a book for another file is written all the same. `done` runs on the main thread for
    /// each book that is written.
    void saveLater(const FreeStore& store, const TakeBook& book, std::function<void(const Written&)> done);

    /// At once, after those that wait.
    Written saveNow(const FreeStore& store, const TakeBook& book);

    /// Returns when every book handed over is in its file.
    void finish() { m_writes.finish(); }

private:
    Written write(const FreeStore& store, const TakeBook& book);

    bool m_fileNeedsCopy = false; ///< Used by one thread at a time: runs never overlap, and the others wait for them.
    quint64 m_handedOver = 0;
    std::mutex m_newestLock;
    QHash<QString, quint64> m_newest; ///< For each file, the number of the last book handed over for it.
    bool m_closing = false;
    Job m_writes{Job::Policy::queued};
};

} // namespace velisto
