#pragma once

#include <QCheckBox>
#include <QVariantAnimation>

namespace velisto {

/// A switch with its title after it. `bound` hears every way of switching it: pointer, keys and a screen reader.
class Toggle : public QCheckBox {
    Q_OBJECT

public:
    explicit Toggle(const QString& title);

    /// Leaves the title to the row of a form.
    void hideTitle();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }

private:
    QString m_shownTitle;
    QVariantAnimation m_slide;
};

} // namespace velisto
