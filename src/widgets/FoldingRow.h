#pragma once

#include <QWidget>

class QBoxLayout;

namespace velisto {

/// Two groups of controls side by side. The second goes below the first where both would have to be squeezed.
class FoldingRow : public QWidget {
public:
    FoldingRow(QLayout* first, QLayout* second);

    /// That of the folded row, so that it can be made narrow enough to fold.
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;

private:
    QLayout* m_first;
    QLayout* m_second;
    QBoxLayout* m_both;
};

} // namespace velisto
