#pragma once

#include "prompter/takes/TakeRows.h"
#include "widgets/AccessibleContent.h"

#include <QListView>
#include <QPropertyAnimation>

namespace velisto {

class PrompterModel;

/// The takes of the book. Its selection is the model's, and it keeps the take that is playing in the middle.
class TakeList : public QListView, public AccessibleContent {
    Q_OBJECT

public:
    explicit TakeList(PrompterModel& model);

    QAccessible::Role accessibleRole() const override { return QAccessible::List; }
    int accessibleItemCount() const override { return m_rows.rowCount(); }
    AccessibleItem accessibleItem(int row) const override;

    /// Off while the user edits a take, so that the list holds still.
    void setFollowsFilm(bool follows) { m_followsFilm = follows; }

protected:
    bool viewportEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    class Delegate;

    QWidget* makeHoverButtons();
    void refresh();
    void showSelection();
    void followCurrentTake();
    void placeHoverButtons();
    void turnSpinners();
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index);

    PrompterModel& m_model;
    TakeRows m_rows;
    QWidget* m_hoverButtons;
    std::optional<QPoint> m_pointer; ///< While it is over the rows.
    QUuid m_hovered;
    std::optional<QUuid> m_current;
    std::optional<QUuid> m_sounding; ///< The take that the film is playing through.
    bool m_followsFilm = true;
    bool m_isRefreshing = false; ///< Changes of the selection are not the user's.
    QPropertyAnimation m_scrolling;
    QVariantAnimation m_spinning;
};

} // namespace velisto
