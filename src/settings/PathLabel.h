#pragma once

#include <QTextEdit>

namespace velisto {

/// A path as the value of a form row. It breaks anywhere and can be selected and copied, and what a screen reader
/// writes into it is refused.
class PathLabel : public QTextEdit {
public:
    /// Beyond `mostLines` it is shortened in the middle; 0 always shows it whole. `title` names it.
    explicit PathLabel(const QString& title, int mostLines = 0);

    void showPath(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fit();

    const int m_mostLines;
    QString m_path;
};

} // namespace velisto
