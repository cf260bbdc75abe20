#pragma once

#include "model/ScriptDraft.h"
#include "widgets/Shapes.h"

namespace velisto {

class Button;
class IconLabel;
class Label;
class SectionList;

/// The script editor. It is made when the model begins editing and destroyed when that ends, so the draft is seeded
/// once and its undo steps go with it. It brings its own keys for saving, discarding and taking times from the film.
class EditorView : public Surface {
    Q_OBJECT

public:
    explicit EditorView(PrompterModel& model);
    ~EditorView() override;

    /// For the menu bar's undo and redo.
    ScriptDraft& draft() { return m_draft; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeHeader();
    void addShortcut(Button* button, const QKeySequence& keys, Qt::ShortcutContext context = Qt::ApplicationShortcut);
    void refresh();

    PrompterModel& m_model;
    ScriptDraft m_draft;
    Label* m_introduction;
    SectionList* m_list;
    IconLabel* m_problem = nullptr;
    Button* m_setStart = nullptr;
    Button* m_setEnd = nullptr;
    Button* m_retime = nullptr;
};

} // namespace velisto
