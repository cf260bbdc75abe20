#pragma once

#include "ai/LektoratSession.h"
#include "prompter/lektorat/CardGround.h"
#include "widgets/Shapes.h"

#include <optional>

class QBoxLayout;

namespace velisto {

class Button;
class CardVeil;
class DiffText;
class IconLabel;
class Label;
class LektoratDraft;
class LengthIndicator;
class PrompterModel;
class TextArea;

/// One section of the open Lektorat: its old text beside the new one, and the user's decision.
class LektoratCard : public Card {
    Q_OBJECT

public:
    LektoratCard(PrompterModel& model, LektoratDraft& draft, qsizetype index);

    /// Shows another item of the session, in place of making another card.
    void showItem(qsizetype index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// All that the card shows, but for the draft.
    struct State {
        LektoratSession::Item item;
        int budget = 0;
        bool running = false;
        bool editing = false;

        bool operator==(const State&) const = default;
    };

    QLayout* makeHeading();
    QLayout* makeColumns();
    QWidget* makeActions();

    void refresh();
    void showHeading();
    void showTexts();
    void showDecision();

    void decide(void (LektoratSession::*decision)(const QString&));
    void beginEditing();
    void acceptDraft();

    PrompterModel& m_model;
    LektoratDraft& m_draft;
    qsizetype m_index;
    State m_state;
    CardGround m_ground;

    Label* m_name = nullptr;
    Label* m_window = nullptr;
    LengthIndicator* m_length = nullptr;
    IconLabel* m_badge = nullptr;
    DiffText* m_before = nullptr;
    DiffText* m_after = nullptr;
    QBoxLayout* m_rightColumn = nullptr;
    Spinner* m_spinner = nullptr;
    Label* m_noProposal = nullptr;
    Label* m_reason = nullptr;
    QWidget* m_actions = nullptr;
    Button* m_edit = nullptr;
    Button* m_reject = nullptr;
    Button* m_accept = nullptr;
    QWidget* m_editArea = nullptr; ///< Exists only while the card is being edited.
    CardVeil* m_veil = nullptr;    ///< Over a rejected card.
};

} // namespace velisto
