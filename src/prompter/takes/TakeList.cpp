#include "prompter/takes/TakeList.h"

#include "core/Snapshot.h"
#include "model/PrompterModel.h"
#include "platform/desktop/Wording.h"
#include "prompter/takes/TakeActions.h"
#include "widgets/Button.h"
#include "widgets/Layouts.h"
#include "widgets/Painting.h"
#include "widgets/Shapes.h"

#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace velisto {

namespace {

constexpr int rowsPerTurn = 100;

} // namespace

class TakeList::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TakeList* list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        m_list->paintRow(*painter, option, index);
    }

private:
    TakeList* m_list;
};

TakeList::TakeList(PrompterModel& model)
    : m_model(model)
    , m_hoverButtons(makeHoverButtons())
    , m_current(model.currentTakeID())
    , m_scrolling(verticalScrollBar(), "value", this)
{
    setAccessibleName("Takes");
    setModel(&m_rows);
    setItemDelegate(new Delegate(this));
    setFrameShape(QFrame::NoFrame);
    setViewportMargins(0, Space::xs, 0, Space::xs);
    setVerticalScrollMode(ScrollPerPixel);
    // Rows are measured as they are laid out, a hundred in each turn of the event loop, so that a long book holds
    // neither the window's first showing nor any later step.
    setLayoutMode(Batched);
    setBatchSize(rowsPerTurn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(Space::xl);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_Hover);

    Motion::ui.applyTo(m_scrolling);
    m_spinning.setStartValue(0);
    m_spinning.setEndValue(360);
    m_spinning.setDuration(millisecondsPerSpinnerTurn);
    m_spinning.setLoopCount(-1);
    connect(&m_spinning, &QVariantAnimation::valueChanged, this, &TakeList::turnSpinners);

    observe({&model}, this, [this] { refresh(); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &TakeList::followCurrentTake);
}

QWidget* TakeList::makeHoverButtons()
{
    const auto button = [this](const QString& title, Icon icon, const std::function<void(QUuid)>& operation) {
        Button* made = iconButton(
            title, icon, [this, operation] { operation(m_hovered); }, {}, ControlSize::small);
        made->setFocusPolicy(Qt::NoFocus);
        return made;
    };
    QBoxLayout* buttons = row(
        {button("Take anhören (Return)", Icon::play, [this](QUuid id) { m_model.playTake(id); }),
         button("Neu aufnehmen: Film an den Start, der nächste Take ersetzt diesen", Icon::refresh,
                [this](QUuid id) { m_model.rerecord(id); }),
         button(localWording("Take löschen (⌫)"), Icon::trash, [this](QUuid id) { m_model.deleteTakeUndoably(id); })},
        0);
    auto* capsule = new Card(padded(buttons, Space::xs, 0), Palette::popup, Palette::outline, ControlHeight::small);
    capsule->setParent(viewport());
    capsule->adjustSize();
    capsule->hide();
    return capsule;
}

AccessibleItem TakeList::accessibleItem(int row) const
{
    const FreeTake& take = m_rows.at(row).take();
    const auto action = [&](const QString& name, void (PrompterModel::*operation)(QUuid)) {
        return AccessibleAction{name, std::bind_front(operation, &m_model, take.id)};
    };
    AccessibleItem item{.name = take.accessibilityText(row + 1),
                        .rect = visualRect(m_rows.index(row)).translated(viewport()->pos()),
                        .actions = {action("Anhören", &PrompterModel::playTake),
                                    action("Film an diese Stelle", &PrompterModel::seekToTake),
                                    action("Neu aufnehmen", &PrompterModel::rerecord),
                                    action("Text neu erkennen", &PrompterModel::transcribe),
                                    action("Löschen", &PrompterModel::deleteTakeUndoably)}};
    item.state.selectable = item.state.focusable = true;
    item.state.selected = m_model.selectedTakeID() == take.id;
    item.state.focused = hasFocus() && currentIndex().row() == row;
    return item;
}

void TakeList::refresh()
{
    if (!isVisible())
        return;
    const QScopedValueRollback refreshing(m_isRefreshing, true);
    if (m_rows.show(m_model.book().takes, viewport()->width()))
        executeDelayedItemsLayout();
    showSelection();
    followCurrentTake();
    placeHoverButtons();
}

void TakeList::showSelection()
{
    const QModelIndex selected = m_rows.indexOf(m_model.selectedTakeID());
    if (selected == selectedIndexes().value(0))
        return;
    // Qt would scroll to the selection whenever a take is added.
    setAutoScroll(false);
    selectionModel()->setCurrentIndex(selected, QItemSelectionModel::ClearAndSelect);
    setAutoScroll(true);
}

void TakeList::followCurrentTake()
{
    const std::optional<QUuid> current = m_model.currentTakeID();
    const std::optional<QUuid> sounding = m_model.playing() ? current : std::nullopt;
    if (std::exchange(m_sounding, sounding) != sounding)
        viewport()->update();

    const bool hasChanged = m_current != current;
    const QModelIndex index = m_rows.indexOf(sounding);
    if (!hasChanged || !index.isValid() || !m_followsFilm) {
        m_current = current;
        return;
    }
    // A row that is not laid out yet has no place: the list follows once the scroll bar's range has grown to it.
    if (!visualRect(index).isValid())
        return;
    m_current = current;
    const int from = verticalScrollBar()->value();
    const int to = from + visualRect(index).center().y() - viewport()->rect().center().y();
    m_scrolling.stop();
    m_scrolling.setStartValue(from);
    m_scrolling.setEndValue(std::clamp(to, 0, verticalScrollBar()->maximum()));
    m_scrolling.start();
}

void TakeList::placeHoverButtons()
{
    QModelIndex index = m_pointer ? indexAt(*m_pointer) : QModelIndex();
    if (!index.isValid() && Snapshot::folder())
        index = m_rows.indexOf(Snapshot::hoverTake);
    m_hoverButtons->setVisible(index.isValid());
    if (!index.isValid())
        return;
    m_hovered = m_rows.at(index.row()).take().id;
    m_hoverButtons->move(visualRect(index).topRight() + QPoint(-m_hoverButtons->width() - Space::m, Space::xs));
}

void TakeList::paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const TakeRow& row = m_rows.at(index.row());
    row.paint(painter, option.rect,
              {.scheme = schemeOf(palette()),
               .isSelected = option.state.testFlag(QStyle::State_Selected),
               .hasFocus = index == currentIndex() && showsFocus(this),
               .isSounding = row.take().id == m_sounding,
               .spinnerAngle = m_spinning.currentValue().toInt()});
    if (row.take().status == FreeTake::Status::laeuft)
        m_spinning.start();
}

void TakeList::turnSpinners()
{
    QRegion spinning;
    for (QModelIndex index = indexAt({0, 0}); visualRect(index).intersects(viewport()->rect());
         index = m_rows.index(index.row() + 1)) {
        if (m_rows.at(index.row()).take().status == FreeTake::Status::laeuft)
            spinning += visualRect(index);
    }
    if (spinning.isEmpty() || !isVisible())
        m_spinning.stop();
    viewport()->update(spinning);
}

bool TakeList::viewportEvent(QEvent* event)
{
    const bool handled = QListView::viewportEvent(event);
    if (event->type() == QEvent::Resize) {
        refresh();
    } else if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverMove) {
        m_pointer = static_cast<QHoverEvent*>(event)->position().toPoint();
        placeHoverButtons();
    } else if (event->type() == QEvent::HoverLeave) {
        m_pointer.reset();
        placeHoverButtons();
    }
    return handled;
}

void TakeList::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    refresh();
}

void TakeList::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    placeHoverButtons();
}

void TakeList::keyPressEvent(QKeyEvent* event)
{
    const bool plays = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool deletes = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    const std::optional<QUuid> selected = m_model.selectedTakeID();
    if (!plays && !deletes)
        QListView::keyPressEvent(event);
    else if (!selected)
        event->ignore();
    else if (plays)
        m_model.playTake(*selected);
    else
        m_model.deleteTakeUndoably(*selected);
}

void TakeList::contextMenuEvent(QContextMenuEvent* event)
{
    const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
    const QModelIndex index = byMouse ? indexAt(event->pos()) : currentIndex();
    if (!index.isValid())
        return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    TakeActions::addTo(*menu, m_model, m_rows.at(index.row()).take().id, TakeActions::Deleting::offered);
    menu->popup(byMouse ? event->globalPos() : viewport()->mapToGlobal(visualRect(index).center()));
}

void TakeList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QListView::selectionChanged(selected, deselected);
    // Qt also reports an empty change when the list is made.
    if (m_isRefreshing || selected == deselected)
        return;
    const QModelIndex index = selectedIndexes().value(0);
    m_model.selectedTakeID = index.isValid() ? std::optional(m_rows.at(index.row()).take().id) : std::nullopt;
}

} // namespace velisto
