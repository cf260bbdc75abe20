#pragma once

#include "fassung/Row.h"
#include "widgets/Shapes.h"

class QBoxLayout;

namespace velisto {

class Button;
class Label;
class Picker;
class PrompterModel;
class TextArea;

/// One section or free take on the listening stage: its time, its text, its take, and the way to speak it again.
class FassungRow : public Surface {
    Q_OBJECT

public:
    struct State {
        Fassung::Row row;
        QString blocker; ///< Why it cannot be recorded again now.
        bool playing = false;

        bool operator==(const State&) const = default;
    };

    explicit FassungRow(PrompterModel& model);
    ~FassungRow() override;

    /// Cheap while nothing changes. A text that is being typed stays.
    void setState(const State& state);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QLayout* buildText();
    QLayout* buildActions();
    void showTakes();
    void showRetake();
    void beginEditing();
    void endEditing(bool keep);

    PrompterModel& m_model;
    State m_state;
    std::optional<Fassung::Row> m_edited; ///< The row as it was when the typing began.

    Button* m_time = nullptr;
    Label* m_title = nullptr;
    Label* m_text = nullptr;
    QWidget* m_reading = nullptr;
    QBoxLayout* m_textColumn = nullptr;
    TextArea* m_editor = nullptr; ///< Made when it is first needed: a script has many rows.
    QBoxLayout* m_actions = nullptr;
    Picker* m_takes = nullptr;
    Label* m_noTake = nullptr;
    Label* m_pending = nullptr;
    Button* m_retake = nullptr;
};

} // namespace velisto
