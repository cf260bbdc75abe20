/*
 * Turns stored settings back into typed values and names the file they are kept in. A decoder
 * gives nothing for what it cannot read, and `SettingsStore::read` then answers with the fallback.
 */
#include "base/Setting.h"

#include <QStandardPaths>

#include <cmath>

namespace velisto {

// An INI file keeps no types: what was written in an earlier run comes back as text.

template <>
std::optional<bool> SettingCodec<bool>::decode(const QVariant& stored)
{
    // A value set in this run is still a bool and turns into the same two words. Others, such as
    // "1", give nothing.
    const QString text = stored.toString();
    return text == "true" || text == "false" ? std::optional(text == "true") : std::nullopt;
}

template <>
std::optional<int> SettingCodec<int>::decode(const QVariant& stored)
{
    bool isNumber = false;
    const int value = stored.toInt(&isNumber);
    return isNumber ? std::optional(value) : std::nullopt;
}

template <>
std::optional<double> SettingCodec<double>::decode(const QVariant& stored)
{
    bool isNumber = false;
    const double value = stored.toDouble(&isNumber);
    // Qt accepts texts such as "inf" and "nan" as numbers, so they are sorted out here.
    return isNumber && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

template <>
std::optional<QString> SettingCodec<QString>::decode(const QVariant& stored)
{
    return stored.typeId() == QMetaType::QString ? std::optional(stored.toString()) : std::nullopt;
}

template <>
std::optional<QStringList> SettingCodec<QStringList>::decode(const QVariant& stored)
{
    // A list with one entry comes back from the file as plain text, which this turns into a list
    // of one again.
    return stored.toStringList();
}

SettingsStore::SettingsStore(const QString& file, Access access)
    : m_file(file, QSettings::IniFormat)
    , m_access(access)
{}

QString SettingsStore::userFile()
{
    // The generic location does not include the program's name, so its folder is added here.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/velisto/velisto.conf";
}

} // namespace velisto
