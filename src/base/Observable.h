#pragma once

#include <QObject>

#include <concepts>
#include <functional>
#include <initializer_list>
#include <utility>

namespace velisto {

/// A long-lived object on the main thread whose state is a set of `Property` and `Setting` members.
class Observable : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    /// A property has a new value. Sent in the middle of operations; views use `observe` instead.
    void changed();
};

/// Calls `refresh` now, and once more in each turn of the event loop in which a source has changed, while `context`
/// lives. It therefore sees the state after whole operations and is never entered from inside one.
void observe(std::initializer_list<const Observable*> sources, QObject* context, std::function<void()> refresh);

/// A value that is read as `model.playing()` and written as `model.playing = true`. Assigning an equal value does
/// nothing; another one runs the owner's `didChange` and then sends its `changed`.
template <std::equality_comparable T>
class Property {
public:
    using Handler = std::function<void()>;

    explicit Property(Observable* owner, T initial = {}, Handler didChange = {})
        : m_owner(owner)
        , m_value(std::move(initial))
        , m_didChange(std::move(didChange))
    {}
    Q_DISABLE_COPY_MOVE(Property)
    virtual ~Property() = default;

    const T& operator()() const { return m_value; }
    const Observable* owner() const { return m_owner; }

    Property& operator=(T value)
    {
        set(std::move(value));
        return *this;
    }

    virtual void set(T value)
    {
        if (value == m_value)
            return;
        m_value = std::move(value);
        if (m_didChange)
            m_didChange();
        emit m_owner->changed();
    }

    /// Changes a part of the value: `model.book.edit([&](TakeBook& book) { book.takes.append(take); })`.
    void edit(std::invocable<T&> auto change)
    {
        T value = m_value;
        change(value);
        set(std::move(value));
    }

    void toggle() requires std::same_as<T, bool> { set(!m_value); }

private:
    Observable* m_owner;
    T m_value;
    Handler m_didChange;
};

} // namespace velisto
