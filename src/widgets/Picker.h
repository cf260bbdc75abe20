#pragma once

#include "base/RawValue.h"

#include <QComboBox>

namespace velisto {

/// A pop-up list of choices. The wheel passes over it, so that scrolling a list never changes one.
class Picker : public QComboBox {
    Q_OBJECT

public:
    struct Entry {
        QString title;
        QVariant value;
        bool isDivider = false;

        static Entry divider() { return {.isDivider = true}; }
        bool operator==(const Entry&) const = default;
    };

    /// Each name is title and value. Without names there is only the `placeholder`, if one is given.
    static QList<Entry> entriesOf(const QStringList& names, const std::optional<Entry>& placeholder = {});

    /// Every case, in their order.
    template <RawRepresentable Enum>
    static QList<Entry> entriesOf(QString (*title)(Enum))
    {
        QList<Entry> entries;
        for (const Enum value : allCases<Enum>())
            entries.append({title(value), QVariant::fromValue(value)});
        return entries;
    }

    explicit Picker(const QString& title, const QList<Entry>& entries = {});

    /// Does nothing while they are the same, so it may be called on every refresh. Keeps the selected value.
    void setEntries(const QList<Entry>& entries);

    QVariant value() const { return currentData(); }
    /// A value that no entry has leaves the picker empty until such an entry comes.
    void setValue(const QVariant& value);

    QSize minimumSizeHint() const override;
    void showPopup() override;

signals:
    /// By the user, in whatever way.
    void chosen(const QVariant& value);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Entry> m_entries;
    QVariant m_wanted;
    bool m_showing = false; ///< The entry is being set from outside.
};

} // namespace velisto
