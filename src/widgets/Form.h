#pragma once

#include "widgets/Label.h"
#include "widgets/Layouts.h"
#include "widgets/Shapes.h"

namespace velisto {

/// Rows on one card, with a heading above and an explanation below. Every `add` returns the row, which may be hidden.
class FormSection : public QWidget {
    Q_OBJECT

public:
    explicit FormSection(const QString& header = {}, const QString& footer = {});

    /// The control's accessible name stands at the left as its title, the control at the right.
    QWidget* addControl(QWidget* control);
    /// A title at the left and anything at the right.
    QWidget* addRow(const QString& title, LayoutItem content);
    /// Content over the whole width.
    QWidget* addRow(LayoutItem content);
    /// The slider keeps its place while the text of its `readout` changes.
    QWidget* addSlider(const QString& title, QWidget* slider, Label* readout);

    /// For a footer that is more than a text.
    void addFooter(QWidget* footer);

    void setHeader(const QString& text) { m_header->showText(text); }
    void setFooter(const QString& text) { m_footer->showText(text); }

private:
    QWidget* addRow(Label* title, LayoutItem content);
    static Label* makeTitle(QWidget* control, const QString& title);

    Label* m_header;
    Card* m_card;
    Label* m_footer;
};

/// Sections below each other on the window's background.
class Form : public QWidget {
    Q_OBJECT

public:
    Form();

    FormSection* addSection(const QString& header = {}, const QString& footer = {});
    /// For a section that is a view of its own.
    void addSection(FormSection* section);

private:
    QBoxLayout* m_sections;
};

} // namespace velisto
