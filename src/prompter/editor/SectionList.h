#pragma once

#include "widgets/LazyList.h"

namespace velisto {

class ScriptDraft;

/// The editor's scrolling column: an introduction, one card per section and a button that appends one. It keeps the
/// selected section in view.
class SectionList : public LazyList {
    Q_OBJECT

public:
    SectionList(ScriptDraft& draft, QWidget* introduction);

signals:
    /// A section's text box has got or lost the keyboard.
    void typingChanged(bool typing);

protected:
    QList<QWidget*> controlsOf(const QWidget& card) const override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* makeCard(qsizetype index);
    void refresh();

    ScriptDraft& m_draft;
};

} // namespace velisto
