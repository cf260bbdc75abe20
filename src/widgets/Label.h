#pragma once

#include "widgets/Icon.h"
#include "widgets/TextLines.h"

#include <QLabel>

namespace velisto {

/// What a label does with a text that is wider than its room.
enum class Fit { whole, wrap, elideEnd, elideMiddle };

struct LabelLook {
    QFont font = Typo::body();
    Tone tone = Palette::text;
    Fit fit = Fit::whole;
    int lines = 1; ///< An elided text fills this many lines before it is cut.
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

/// Plain text, never markup.
class Label : public QLabel {
    Q_OBJECT

public:
    explicit Label(const QString& text = {}, const LabelLook& look = {});

    void setTone(Tone tone);
    void setLines(int lines);

    /// Hidden while the text is empty. Like every `setVisible`, only for a widget that has its parent.
    void showText(const QString& text);

    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool elides() const { return m_look.fit == Fit::elideEnd || m_look.fit == Fit::elideMiddle; }
    QStringList linesFor(int width) const;
    /// The text as it is shown in `width`, shortened where it is elided.
    const QString& shownText(int width);
    void applyTone();

    LabelLook m_look;
    // Shaping a text costs more than drawing it, and a label is drawn far more often than its text changes.
    ShapedLine m_shaped;
    struct Elided {
        QString text;
        QFont font;
        int width;
        int lines;
        QString shown;
    };
    std::optional<Elided> m_elided;
};

/// An icon that only decorates.
class IconView : public QWidget {
    Q_OBJECT

public:
    explicit IconView(Icon icon, Tone tone = Palette::text, int size = defaultIconSize);

    void setIcon(Icon icon);
    void setTone(Tone tone);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Icon m_icon;
    Tone m_tone;
};

/// An icon before a text, both in one colour.
class IconLabel : public QWidget {
    Q_OBJECT

public:
    explicit IconLabel(Icon icon, const QString& text = {}, const LabelLook& look = {});

    QString text() const { return m_label->text(); }
    void setText(const QString& text) { m_label->setText(text); }
    /// Hidden while the text is empty.
    void showText(const QString& text);
    void setIcon(Icon icon) { m_icon->setIcon(icon); }
    void setTone(Tone tone);

private:
    IconView* m_icon;
    Label* m_label;
};

/// Stands in the middle of a list that has no entries.
class EmptyState : public QWidget {
    Q_OBJECT

public:
    EmptyState(Icon icon, const QString& title, const QString& description = {});

    void setDescription(const QString& text) { m_description->setText(text); }

private:
    Label* m_description;
};

} // namespace velisto
