#pragma once

#include "ai/LektoratInput.h"

#include <QJsonObject>
#include <QList>

#include <algorithm>

/// Every word that the Lektorat says to the language model.
namespace velisto::LektoratPrompt {

/// The style rules of a user who has written none.
QString builtInStyle();

/// The task, around the user's own style rules.
QString system(const QString& style);

/// `all` is context; `batch` is to be edited. `imageCounts` says how many of the request's stills belong to each
/// section of the batch, and may be shorter than that.
QString user(const QList<LektoratInput>& all, const QList<LektoratInput>& batch, double cps,
             const QList<qsizetype>& imageCounts);

/// In characters, the longest answer that `batch` can need: each text at its budget or as it stands, a reason as long
/// as real models write and the JSON around them, with room to spare.
qsizetype longestAnswer(const QList<LektoratInput>& batch, double cps);

/// The shape of the answer.
QJsonObject schema();

/// The film times of one to three stills that show a time window.
QList<double> frameTimes(double start, double ende);

/// Consecutive pieces of `size` elements, but at least of one; the last holds the rest.
template <typename T>
QList<QList<T>> batches(const QList<T>& elements, qsizetype size)
{
    size = std::max<qsizetype>(size, 1);
    QList<QList<T>> pieces;
    for (qsizetype first = 0; first < elements.size(); first += size)
        pieces.append(elements.mid(first, size));
    return pieces;
}

} // namespace velisto::LektoratPrompt
