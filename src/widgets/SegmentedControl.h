#pragma once

#include "widgets/Button.h"

namespace velisto {

/// One of a few choices, all in view. Each segment is a button with its title as its accessible name.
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
    /// By the user, with the pointer, the keyboard or a screen reader.
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Button*> m_segments;
    bool m_setting = false; ///< Within `setCurrentIndex`, which the user does not choose.
};

} // namespace velisto
