/*
 * Turns bytes and files into JSON values and back, with `QJsonDocument` as the step between and
 * the disk left to `readFile` and `writeFile`.
 */
#include "base/Json.h"

#include "base/Files.h"

#include <QJsonDocument>

namespace velisto {

namespace {

QJsonDocument documentOf(const QJsonValue& value)
{
    // A value that is neither becomes an empty object, so the number 3 is written as {}.
    return value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
}

} // namespace

QJsonValue parseJson(const QByteArray& bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    // Only a failed parse gives a null document; an empty [] or {} passes.
    if (document.isNull())
        return QJsonValue::Undefined;
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

QByteArray compactJson(const QJsonValue& value)
{
    return documentOf(value).toJson(QJsonDocument::Compact);
}

Result<QJsonValue> readJson(const QString& path)
{
    return readFile(path).map(parseJson);
}

Result<void> writeJson(const OwnFolders& own, const QString& target, const QJsonValue& value)
{
    return writeFile(own, target, documentOf(value).toJson(QJsonDocument::Indented));
}

} // namespace velisto
