#pragma once

#include <QAbstractScrollArea>
#include <QVariantAnimation>

#include <map>
#include <vector>

namespace velisto {

class ScriptDraft;
class SectionCard;

/// The editor's scrolling column: an introduction, one card per section and a button that appends one.
///
/// Only the cards in view, their neighbours and the one with the keyboard exist, so a long script costs no more than
/// a short one. A card that has not been in view yet counts with a guessed height.
class SectionList : public QAbstractScrollArea {
    Q_OBJECT

public:
    SectionList(ScriptDraft& draft, QWidget* introduction);

signals:
    /// A section's text box has got or lost the keyboard.
    void typingChanged(bool typing);

protected:
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;

private:
    void refresh();
    void dropCards(const std::function<bool(qsizetype)>& unwanted);

    // Places are points from the top of the whole column.
    void arrange();
    void sumHeights();
    int buildCardsInView();
    SectionCard& cardAt(qsizetype index);
    qsizetype indexAt(int place) const;
    int measure(SectionCard& card) const;
    void placeWidgets();
    void orderTabStops();

    int offsetShowing(int top, int bottom, int from) const;
    int offsetShowingSelection(int from) const;
    void glideToSelection();
    void showKeyboardFocus();

    ScriptDraft& m_draft;
    QWidget* m_introduction;
    QWidget* m_append;
    std::map<qsizetype, SectionCard*> m_cards;
    bool m_tabStopsOrdered = false;

    std::vector<int> m_heights;
    std::vector<int> m_tops; ///< Of each card, and last of the button.
    bool m_arranging = false;

    std::optional<qsizetype> m_followed; ///< The selection that the list has last scrolled to.
    QVariantAnimation m_glide;
    int m_glideStart = 0;
};

} // namespace velisto
