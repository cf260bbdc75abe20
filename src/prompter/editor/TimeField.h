#pragma once

#include "widgets/TextFields.h"

namespace velisto {

/// Seconds with at most one decimal. An entry counts once it is committed: by Return, by leaving the field or by
/// `commit`; one that a screen reader writes, at once. One that is no number is dropped.
class TimeField : public TextField {
    Q_OBJECT

public:
    explicit TimeField(const QString& title);

    /// Leaves an entry alone that is still being typed.
    void showSeconds(double seconds);

    void commit();

signals:
    void committed(double seconds);

private:
    void take();

    double m_seconds = 0;
};

} // namespace velisto
