#include "prompter/listen/FassungList.h"

#include "model/PrompterModel.h"
#include "prompter/listen/FassungRow.h"
#include "widgets/Label.h"
#include "widgets/Layouts.h"

#include <QCoreApplication>
#include <QScrollBar>

namespace velisto {

FassungList::FassungList(PrompterModel& model)
    : m_model(model)
    , m_column(column({Stretch{}}, 0))
    , m_area(scrolling(boxed(m_column)))
    , m_empty(new EmptyState(
          Icon::headphones, "Noch nichts zum Abhören",
          "Lade einen Sprechertext und nimm ihn auf, oder sprich frei. Dann stehen hier die Abschnitte mit ihren Aufnahmen."))
{
    // However long the script is, the list asks for no more than one row's height.
    m_area->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_area->setMinimumHeight(2 * ControlHeight::large);
    setLayout(column({m_area, m_empty}));

    Motion::ui.applyTo(m_scroll);
    connect(&m_scroll, &QVariantAnimation::valueChanged, this, [this](const QVariant& offset) {
        if (m_scroll.state() == QAbstractAnimation::Running)
            m_area->verticalScrollBar()->setValue(offset.toInt());
    });
    observe({&model, &model.fassung}, this, [this] { refresh(); });
}

void FassungList::refresh()
{
    const FassungModel& fassung = m_model.fassung;
    const bool empty = fassung.rows().isEmpty() && !fassung.working();
    m_empty->setVisible(empty);
    m_area->setVisible(!empty);

    const bool countChanged = m_rows.size() != fassung.rows().size();
    setRowCount(fassung.rows().size());
    const QString blocker = m_model.retakeBlocker();
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setState({fassung.rows()[i], blocker, fassung.playingRow() == i});

    if (std::exchange(m_playingRow, fassung.playingRow()) != fassung.playingRow() || countChanged)
        centrePlayingRow(!countChanged);
}

void FassungList::setRowCount(qsizetype count)
{
    while (m_rows.size() > count)
        delete m_rows.takeLast();
    while (m_rows.size() < count) {
        m_rows.append(new FassungRow(m_model));
        m_column->insertWidget(m_column->count() - 1, m_rows.last());
    }
}

void FassungList::centrePlayingRow(bool animated)
{
    // Once new rows have been shown and laid out.
    QTimer::singleShot(0, this, [this, animated] {
        const FassungRow* const playing = m_rows.value(m_playingRow.value_or(-1));
        if (!playing)
            return;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QScrollBar* const bar = m_area->verticalScrollBar();
        const int offset =
            std::clamp(playing->geometry().center().y() - m_area->viewport()->height() / 2, 0, bar->maximum());
        m_scroll.stop();
        if (!animated) {
            bar->setValue(offset);
            return;
        }
        m_scroll.setStartValue(bar->value());
        m_scroll.setEndValue(offset);
        m_scroll.start();
    });
}

} // namespace velisto
