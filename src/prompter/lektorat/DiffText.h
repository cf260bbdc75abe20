#pragma once

#include "ai/WordDiff.h"

#include <QTextEdit>

#include <map>
#include <memory>

namespace velisto {

/// One side of a word diff, selectable and as high as its text: the old text with its removed words struck through, or
/// the new one with its added words highlighted. What a screen reader writes into it is refused.
class DiffText : public QTextEdit {
    Q_OBJECT

public:
    /// `marked` says which side this is: `removed` or `added`.
    DiffText(const QString& title, WordDiff::Kind marked);

    /// `spoken` is what a screen reader says in place of the marks.
    void showParts(const QList<WordDiff::Part>& parts, const QString& spoken);

    QSize sizeHint() const override { return minimumSizeHint(); }
    QSize minimumSizeHint() const override { return {0, fontMetrics().height()}; }
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QTextCharFormat markFormat() const;
    /// The texts that it shows, each with whether it is marked.
    QList<std::pair<QString, bool>> shownParts() const;
    QString shownText() const;
    void fillDocument();
    void forgetHeights();

    WordDiff::Kind m_marked;
    QList<WordDiff::Part> m_parts;
    // Laying out text shapes it anew, and layouts ask for the same widths again and again.
    mutable std::map<int, int> m_heights;
    mutable std::unique_ptr<QTextDocument> m_measured; ///< A copy for widths that the text does not have.
};

} // namespace velisto
