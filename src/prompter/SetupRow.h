#pragma once

#include "widgets/Label.h"
#include "widgets/Shapes.h"

class QBoxLayout;

namespace velisto {

/// One thing that a project needs: what it is, how it stands, and the buttons that see to it. They move below the
/// label when they do not fit beside it.
class SetupRow : public Card {
    Q_OBJECT

public:
    SetupRow(Icon symbol, const QString& title, std::initializer_list<QWidget*> actions);

    /// Call it after showing or hiding actions.
    void setState(const QString& value, bool done);

    /// With less room above and below, for a low stage.
    void setCompact(bool compact);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    Icon m_symbol;
    QString m_title;
    IconView* m_icon;
    Label* m_value;
    QBoxLayout* m_label;
    QLayout* m_actions;
    QBoxLayout* m_indented;
    QBoxLayout* m_content;
};

} // namespace velisto
