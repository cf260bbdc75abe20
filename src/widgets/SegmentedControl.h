#pragma once

#include "widgets/Button.h"

namespace velisto {

/// One of a few choices, all in view. Each segment is a button with its title as its accessible name. The keyboard
/// reaches it as one stop, on the chosen segment, and ← and → choose the neighbours.
class SegmentedControl : public QWidget {
    Q_OBJECT

public:
    struct Choice {
        QString title;
        std::optional<Icon> icon;
    };

    SegmentedControl(const QString& title, const QList<Choice>& choices);

    int currentIndex() const;
    void setCurrentIndex(int index);

    /// For narrow places. Every choice must have an icon.
    void setIconsOnly(bool iconsOnly);

signals:
    /// By the user, in whatever way.
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Button*> m_segments;
    bool m_showing = false; ///< The index is being set from outside.
};

} // namespace velisto
