#pragma once

#include "prompter/takes/TakeRow.h"

#include <QAbstractListModel>

namespace velisto {

/// The rows of the take list, for Qt's list view.
class TakeRows : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    /// A row is measured when it is first asked for, and again only when its take changes; a new width only breaks
    /// its lines anew. Returns whether anything changed.
    bool show(const QList<FreeTake>& takes, int width);

    /// Fitted to the width.
    const TakeRow& at(qsizetype row) const;
    /// Invalid without such a take.
    QModelIndex indexOf(const std::optional<QUuid>& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<TakeRow> rowsFor(const QList<FreeTake>& takes) const;

    QList<FreeTake> m_takes;
    int m_width = 0;
    mutable QList<TakeRow> m_rows; ///< Fitted as they are asked for.
};

} // namespace velisto
