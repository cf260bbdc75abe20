#pragma once

#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QScrollArea;

namespace velisto {

class FassungRow;
class PrompterModel;

/// The rows of the listening stage. It keeps the one that is being heard in its middle.
class FassungList : public QWidget {
    Q_OBJECT

public:
    explicit FassungList(PrompterModel& model);

private:
    void refresh();
    void setRowCount(qsizetype count);
    void centrePlayingRow(bool animated);

    PrompterModel& m_model;
    QBoxLayout* m_column;
    QScrollArea* m_area;
    QWidget* m_empty;
    QList<FassungRow*> m_rows;
    std::optional<qsizetype> m_playingRow;
    QVariantAnimation m_scroll;
};

} // namespace velisto
