#pragma once

#include "base/Observable.h"
#include "base/RawValue.h"

#include <QSettings>
#include <QVariant>

#include <optional>

namespace velisto {

/// How a type stands in the settings file. `decode` gives nothing for a stored value of another type.
template <typename T>
struct SettingCodec {
    static QVariant encode(const T& value) { return value; }
    static std::optional<T> decode(const QVariant& stored);
};

template <>
std::optional<bool> SettingCodec<bool>::decode(const QVariant& stored);
template <>
std::optional<int> SettingCodec<int>::decode(const QVariant& stored);
template <>
std::optional<double> SettingCodec<double>::decode(const QVariant& stored);
template <>
std::optional<QString> SettingCodec<QString>::decode(const QVariant& stored);
template <>
std::optional<QStringList> SettingCodec<QStringList>::decode(const QVariant& stored);

template <RawRepresentable Enum>
struct SettingCodec<Enum> {
    static QVariant encode(Enum value) { return rawValue(value); }
    static std::optional<Enum> decode(const QVariant& stored) { return fromRawValue<Enum>(stored.toString()); }
};

/// The user's settings file. Secrets never go here.
class SettingsStore {
public:
    enum class Access { readWrite, readOnly };

    explicit SettingsStore(const QString& file, Access access = Access::readWrite);

    /// "velisto/velisto.conf" in the user's configuration folder.
    static QString userFile();

    template <typename T>
    T read(const QString& key, const T& fallback = {}) const
    {
        return m_file.contains(key) ? SettingCodec<T>::decode(m_file.value(key)).value_or(fallback) : fallback;
    }

    template <typename T>
    void write(const QString& key, const T& value)
    {
        if (m_access == Access::readWrite)
            m_file.setValue(key, SettingCodec<T>::encode(value));
    }

private:
    QSettings m_file;
    Access m_access;
};

/// A property that starts with the value stored under its key and stores every assignment.
template <typename T>
class Setting : public Property<T> {
public:
    Setting(Observable* owner, SettingsStore& store, QString key, const T& fallback = {},
            typename Property<T>::Handler didChange = {})
        : Property<T>(owner, store.read(key, fallback), std::move(didChange))
        , m_store(store)
        , m_key(std::move(key))
    {}

    using Property<T>::operator=;

    void set(T value) override
    {
        m_store.write(m_key, value);
        Property<T>::set(std::move(value));
    }

private:
    SettingsStore& m_store;
    QString m_key;
};

} // namespace velisto
