#pragma once

#include "widgets/Design.h"

#include <QAbstractScrollArea>
#include <QVariantAnimation>

#include <functional>
#include <optional>
#include <vector>

namespace velisto {

struct LazyListLook {
    int inset = Space::l;    ///< Around the column. The scroll bar lies within it, or else over the cards' edge.
    int gap = Space::s;      ///< Between the items.
    int guessedHeight = 160; ///< Of a card that has not been in view yet.
    bool centres = false;    ///< The followed card goes to the middle of the view, and not merely into it.
};

/// A scrolling column of cards of any height. Only those in view, their neighbours, the first, the last and the one
/// with the keyboard exist, so a long list costs no more than a short one, and a card must keep its state elsewhere.
/// Tab and Shift+Tab go through the controls of every card in order, making the cards on the way, and the control
/// that gets the keyboard comes into view.
class LazyList : public QAbstractScrollArea {
    Q_OBJECT

public:
    using Factory = std::function<QWidget*(qsizetype index)>;
    /// Makes a card that has scrolled away show another item.
    using Reuse = std::function<void(QWidget& card, qsizetype index)>;

    LazyList(const QString& title, Factory makeCard, const LazyListLook& look = {});

    /// Cards that leave the view then wait, hidden, to show the next item that comes into it: making a card costs more
    /// than filling it anew.
    void reuseCards(Reuse reuse) { m_reuse = std::move(reuse); }

    /// The header is as wide as the cards and stands above them; the footer keeps its own size below them.
    void setEnds(QWidget* header, QWidget* footer);

    /// Cards below the count stay. The others are hidden at once and deleted later.
    void setCount(qsizetype count);

    /// Null while it does not exist.
    QWidget* card(qsizetype index) const;

    /// Glides to this card if it is another than before, and starts at it whenever the list is shown.
    void follow(std::optional<qsizetype> index);
    void jumpToFollowed();

    /// Scrolls to the control that has the keyboard, or to its caret.
    void showKeyboardFocus();

protected:
    /// In the order in which Tab goes through them.
    virtual QList<QWidget*> controlsOf(const QWidget& card) const;

    bool viewportEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Row {
        QWidget* card = nullptr;
        int height = 0;
    };

    // Tops and offsets are points from the top of the whole column.
    void arrange();
    /// Makes, measures and drops cards for this scroll offset. Returns the one that shows the same afterwards.
    int prepareCards(int offset);
    QWidget* makeCard(qsizetype index);
    int measure(QWidget& card) const;
    void drop(QWidget* card);
    void placeWidgets();
    void orderTabStops();
    QList<QWidget*> tabStops() const;
    QWidget* neighbourOf(QWidget* focused, bool next);
    /// The controls of a card that Tab reaches now. Makes the card if it does not exist.
    QList<QWidget*> stopsOf(qsizetype index);

    bool hasKeyboard(const QWidget* card) const;
    int cardWidth() const;
    int topOf(qsizetype index) const;
    int contentHeight() const;
    int offsetShowing(int top, int bottom, int from) const;
    int offsetShowingFollowed(int from) const;

    const Factory m_makeCard;
    Reuse m_reuse;
    std::vector<QWidget*> m_spare; ///< Hidden cards that can be reused.
    const LazyListLook m_look;
    QWidget* m_header = nullptr;
    QWidget* m_footer = nullptr;
    std::vector<Row> m_rows;
    bool m_arranging = false;
    bool m_stopsChanged = false;
    QList<QWidget*> m_tabStops; ///< As Qt's chain holds them.

    std::optional<qsizetype> m_followed;
    QVariantAnimation m_glide;
    int m_glideStart = 0;
};

} // namespace velisto
