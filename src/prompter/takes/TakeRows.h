#pragma once

#include "prompter/takes/TakeRow.h"

#include <QAbstractListModel>

namespace velisto {

/// The rows of the take list, for Qt's list view.
class TakeRows : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    /// Measures only the takes that have changed; a new width only breaks their lines anew. Returns whether anything
    /// changed.
    bool show(const QList<FreeTake>& takes, int width);

    const TakeRow& at(qsizetype row) const { return m_rows.at(row); }
    /// Invalid without such a take.
    QModelIndex indexOf(const std::optional<QUuid>& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<TakeRow> rowsFor(const QList<FreeTake>& takes, int width) const;

    QList<FreeTake> m_takes;
    int m_width = 0;
    QList<TakeRow> m_rows;
};

} // namespace velisto
