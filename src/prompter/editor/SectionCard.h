#pragma once

#include "widgets/Shapes.h"

class QBoxLayout;

namespace velisto {

class Button;
class Label;
class ScriptDraft;
class TextArea;
class TextField;
class TimeField;

/// Shows and edits whichever section of the draft stands at one index.
class SectionCard : public Card {
    Q_OBJECT

public:
    SectionCard(ScriptDraft& draft, qsizetype index);

    /// The index must lie in the draft.
    void refresh();

    /// In the order in which Tab goes through them.
    QList<QWidget*> controls() const;

signals:
    /// The text box has got or lost the keyboard.
    void typingChanged(bool typing);
    void caretMoved();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* field, QEvent* event) override;

private:
    void makeButtons();
    void connectFields();
    void forgetTyping();

    ScriptDraft& m_draft;
    const qsizetype m_index;

    TextField* m_name;
    TimeField* m_start;
    TimeField* m_end;
    TextArea* m_text;
    Label* m_fit;
    Button* m_setStart = nullptr;
    Button* m_setEnd = nullptr;
    Button* m_up = nullptr;
    Button* m_down = nullptr;
    Button* m_insert = nullptr;
    Button* m_remove = nullptr;

    QWidget* m_listButtons = nullptr; ///< In the head, or in the foot of a narrow card.
    QBoxLayout* m_head;
    QBoxLayout* m_foot;
};

} // namespace velisto
