#pragma once

#include <QWidget>

namespace velisto {

class FassungRow;
class LazyList;
class PrompterModel;

/// The rows of the listening stage. It keeps the one that is being heard in its middle.
class FassungList : public QWidget {
    Q_OBJECT

public:
    explicit FassungList(PrompterModel& model);

private:
    QWidget* makeRow(qsizetype index) const;
    void fill(FassungRow& row, qsizetype index) const;
    void refresh();

    PrompterModel& m_model;
    LazyList* m_list;
    QWidget* m_empty;
    qsizetype m_count = 0;
};

} // namespace velisto
