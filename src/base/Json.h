#pragma once

#include "base/Result.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <optional>

// A record that is stored as JSON has `QJsonObject toJson() const` and
// `static std::optional<Record> fromJson(const QJsonValue&)`.
namespace velisto {

class OwnFolders;

/// The object or array in `bytes`; an undefined value for anything else.
QJsonValue parseJson(const QByteArray& bytes);

/// An object or array on one line, for a peer.
QByteArray compactJson(const QJsonValue& value);

/// Fails only when the file cannot be read. A file that is not JSON gives an undefined value.
Result<QJsonValue> readJson(const QString& path);

/// Writes an object or array indented and with sorted keys. Replaces `target` in one step; after a failure the old
/// file is untouched. No link leads the write out of an own folder.
Result<void> writeJson(const OwnFolders& own, const QString& target, const QJsonValue& value);

/// The value is null or its key is missing.
inline bool isAbsent(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull();
}

template <typename Record>
QJsonArray listToJson(const QList<Record>& records)
{
    QJsonArray array;
    for (const Record& record : records)
        array.append(record.toJson());
    return array;
}

/// Nothing unless `value` is an array of nothing but such records.
template <typename Record>
std::optional<QList<Record>> listFromJson(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray elements = value.toArray();
    QList<Record> records;
    records.reserve(elements.size());
    for (const QJsonValue element : elements) {
        std::optional<Record> record = Record::fromJson(element);
        if (!record)
            return std::nullopt;
        records.append(std::move(*record));
    }
    return records;
}

} // namespace velisto
