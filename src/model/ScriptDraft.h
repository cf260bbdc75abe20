#pragma once

#include "base/Observable.h"
#include "core/Segment.h"

#include <optional>

namespace velisto {

class PrompterModel;

/// The script editor's private copy of the script, for one opening of the editor. Nothing but the film position
/// reaches the model before `save`. The sections stay in the order in which the user sees them.
class ScriptDraft : public Observable {
    Q_OBJECT

public:
    /// Starts from the model's draft seed or else its script, with the section at the film time selected.
    explicit ScriptDraft(PrompterModel& model);

    /// The empty section that goes to `index` in `sections`, shortly after the one before it.
    static Segment newSection(const Script& sections = {}, qsizetype index = 0);

    const Script& sections() const { return m_sections; }
    QString title() const;

    /// An undo can leave it past the last section.
    Property<std::optional<qsizetype>> selected{this};
    /// Why the last attempt to save was refused.
    Property<QString> problem{this};

    /// Also moves the film to the section's start, unless it is selected already.
    void select(qsizetype index);

    /// Changes one field as the user types. That is no undo step of the draft: the fields have their own.
    template <typename Value>
    void type(qsizetype index, Value Segment::*field, const Value& value)
    {
        if (index >= m_sections.size())
            return;
        m_sections[index].*field = value;
        emit changed();
    }

    // Each of these is one undo step.

    void insert(qsizetype index);
    void remove(qsizetype index);
    void swap(qsizetype first, qsizetype second);
    /// These two take the film time.
    void setStart(qsizetype index);
    void setEnd(qsizetype index);
    /// All times anew from the lengths of the texts, spread over the film if there is one.
    void retime();

    bool canUndo() const { return !m_undoSteps.isEmpty(); }
    bool canRedo() const { return !m_redoSteps.isEmpty(); }
    void undo() { restore(m_undoSteps, m_redoSteps); }
    void redo() { restore(m_redoSteps, m_undoSteps); }

    /// Ends the editing once the script is written. Otherwise `problem` or the model's `message` says why not.
    void save();
    /// Ends the editing; asks first if something would be lost.
    void discard();

signals:
    /// The whole draft is about to be used. A field that holds an uncommitted entry calls `type` now.
    void entriesWanted();
    /// An undo step was made, undone or redone. The fields' own steps no longer fit the draft.
    void replaced();

private:
    void change(const std::function<void(Script&)>& edit);
    void restore(QList<Script>& from, QList<Script>& inverse);

    PrompterModel& m_model;
    const Script m_original;
    Script m_sections;
    /// What the script file held when the editor opened; a file that holds something else was changed elsewhere.
    const QByteArray m_fileAsRead;
    QList<Script> m_undoSteps;
    QList<Script> m_redoSteps;
};

/// Whether a section's text can be spoken calmly in its time.
struct SpeakingFit {
    bool fits;
    QString description;

    static SpeakingFit of(const Segment& section);
};

} // namespace velisto
