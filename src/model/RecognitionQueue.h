#pragma once

#include "base/Observable.h"
#include "recording/FreeStore.h"
#include "recording/Transcriber.h"

#include <QHash>
#include <QTimer>

namespace velisto {

class Panels;

/// Recognises takes of a book one after the other, while the user goes on editing it. All takes that wait share one
/// question about the speech model and one download.
///
/// A result never replaces text that was typed after the request. A take that was merged meanwhile is recognised
/// again, and the result for one that is gone is dropped.
class RecognitionQueue {
public:
    struct Host {
        std::function<FreeStore()> store;
        std::function<void()> save;
        std::function<void(const QString& notice)> show;
        /// The text of these pieces is in the book.
        std::function<void(const QList<AudioPiece>& pieces)> heard;
    };

    RecognitionQueue(Property<TakeBook>& book, Transcriber& transcriber, Panels& panels, Host host);

    /// Marks the wanted takes as `laeuft` and queues them. The work begins in a later turn of the event loop, so no
    /// alert opens in the middle of the caller's operation.
    void request(const std::function<bool(const FreeTake&)>& isWanted);

    // An orphan is marked as `laeuft` without being queued: it was read from the file, restored, split off or merged.

    /// Queues the orphans, except that those with typed text become `wartet`.
    void adoptOrphans();
    /// The orphans become `wartet`.
    void resetOrphans();

    /// For when the book is closed: nothing more is written or saved for what was requested.
    void clear();

    bool isEmpty() const { return m_queue.isEmpty(); }

private:
    bool isOrphan(const FreeTake& take) const;
    /// Drops the takes before it that have left the book.
    const FreeTake* firstWaiting();
    void next();
    void ensureSpeechModel(const std::function<void(Result<void>)>& done);
    void recognize(const FreeTake& take);
    void finishFirst(const QList<AudioPiece>& pieces, const QList<double>& durations,
                     const Result<QList<Transcript>>& heard);
    void failAll(const Error& error);

    Property<TakeBook>& m_book;
    Transcriber& m_transcriber;
    Panels& m_panels;
    Host m_host;

    QList<QUuid> m_queue;                  ///< The first one is being recognised.
    QHash<QUuid, QString> m_textAtRequest; ///< Of each queued take.
    bool m_awaitsModel = false;            ///< The question is open, or the download runs.
    QTimer m_start;
};

} // namespace velisto
