/*
 * Keeps a TakeRow for each take and serves them to a list view. show() takes over a new list and
 * reuses rows whose take is unchanged; at() fits a row to the current width when someone asks for
 * it, which also happens through data().
 */
#include "prompter/takes/TakeRows.h"

#include "widgets/PlainText.h"

#include <QHash>

namespace velisto {

bool TakeRows::show(const QList<FreeTake>& takes, int width)
{
    const bool isSame = width == m_width && takes == m_takes;
    m_takes = takes; // Also when equal: lists that share their data compare at once.
    if (isSame)
        return false;

    QList<TakeRow> rows = rowsFor(takes);
    m_width = width;
    // A reset makes the view drop its selection and indexes. With an equal count the indexes keep
    // their row numbers, and the view only lays its rows out anew.
    if (rows.size() != m_rows.size()) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    } else {
        emit layoutAboutToBeChanged();
        m_rows = std::move(rows);
        emit layoutChanged();
    }
    return true;
}

QList<TakeRow> TakeRows::rowsFor(const QList<FreeTake>& takes) const
{
    // The pointers lead into m_rows, so the new list must be complete before show() replaces the
    // old one.
    QHash<QUuid, const TakeRow*> measured;
    for (const TakeRow& row : m_rows)
        measured.insert(row.take().id, &row);
    QList<TakeRow> rows;
    rows.reserve(takes.size());
    for (const FreeTake& take : takes) {
        const TakeRow* known = measured.value(take.id);
        rows.append(known && known->take() == take ? *known : TakeRow(take));
    }
    return rows;
}

const TakeRow& TakeRows::at(qsizetype row) const
{
    TakeRow& asked = m_rows[row];
    asked.fit(m_width);
    return asked;
}

QModelIndex TakeRows::indexOf(const std::optional<QUuid>& id) const
{
    // index() answers a row outside the list with an invalid index.
    return index(static_cast<int>(TakeBook{m_takes}.indexOf(id)));
}

int TakeRows::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant TakeRows::data(const QModelIndex& index, int role) const
{
    switch (role) {
    case Qt::ToolTipRole:
        return plainToolTip(at(index.row()).take().text);
    case Qt::SizeHintRole:
        return QSize(m_width, at(index.row()).height());
    default:
        return {};
    }
}

} // namespace velisto
