#pragma once

#include <QStringList>
#include <QWidget>

class QBoxLayout;

namespace velisto {

class PrompterModel;

/// The start screen on the stage: the two ways in, and the projects that were used last.
class NoProjectView : public QWidget {
    Q_OBJECT

public:
    explicit NoProjectView(PrompterModel& model);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showRecent();
    void fitSymbol();

    PrompterModel& m_model;
    QWidget* m_symbol;
    QBoxLayout* m_entries;
    QWidget* m_recent;
    QBoxLayout* m_content;
    QStringList m_listed;
};

} // namespace velisto
