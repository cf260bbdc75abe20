#pragma once

#include <QMenu>

namespace velisto {

class PrompterModel;

/// Undo, redo and the text commands. They act on the text field that has the keyboard; undo and redo go to the
/// steps of the editor or the take list when that has none.
class EditMenu : public QMenu {
public:
    EditMenu(PrompterModel& model, QWidget* parent);

private:
    /// What an item would do at the moment; empty when it can do nothing.
    using Effect = std::function<void()>;

    /// The item is dimmed only while the menu is open, so its keys never depend on an old answer.
    void add(const char* name, const QString& title, const QKeySequence& keys, const std::function<Effect()>& effect);
    Effect step(bool isUndo) const;

    PrompterModel& m_model;
};

} // namespace velisto
