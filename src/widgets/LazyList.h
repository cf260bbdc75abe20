#pragma once

#include <QAbstractScrollArea>

#include <functional>
#include <vector>

namespace velisto {

/// A scrolling column of cards of any height. Only those in and near the view exist, and the one with the keyboard
/// focus, so a card must keep its state elsewhere.
class LazyList : public QAbstractScrollArea {
    Q_OBJECT

public:
    using Factory = std::function<QWidget*(qsizetype index)>;

    LazyList(const QString& title, Factory makeCard);

    /// Another count starts again from the top.
    void setCount(qsizetype count);

protected:
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Row {
        QWidget* card = nullptr;
        int height = 0; ///< A guess until the card has been made once.
    };

    void arrange();
    /// Makes, measures and drops cards for this scroll position. Returns the one that shows the same afterwards.
    int prepareCards(int position);
    void placeCards();
    void chainFocus();
    int contentHeight() const;
    int cardWidth() const;

    Factory m_makeCard;
    std::vector<Row> m_rows;
    bool m_arranging = false;
};

} // namespace velisto
