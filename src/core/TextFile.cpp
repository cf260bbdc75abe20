#include "core/TextFile.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "core/Rtf.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace velisto {

namespace {

/// A control character that is not white space gives a binary file away.
bool isBinary(QChar character)
{
    return character < QChar(' ') && !character.isSpace();
}

std::optional<QString> decoded(const QByteArray& bytes)
{
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
    QStringDecoder unicode(marked.value_or(QStringConverter::Utf8), QStringConverter::Flag::Stateless);
    const QString text = unicode(bytes);
    if (!unicode.hasError())
        return text;
    if (marked)
        return std::nullopt;
    return QString(QStringDecoder("windows-1252")(bytes));
}

} // namespace

std::optional<QString> readText(const QString& path)
{
    const bool isBundle = extensionOf(path) == "rtfd" && QFileInfo(path).isDir();
    const Result<QByteArray> bytes = readFile(isBundle ? path + "/TXT.rtf" : path);
    if (!bytes)
        return std::nullopt;
    if (extensionOf(path) == "rtf" || extensionOf(path) == "rtfd")
        return textOfRtf(*bytes);

    std::optional<QString> text = decoded(*bytes);
    if (text && std::ranges::any_of(std::as_const(*text), isBinary))
        return std::nullopt;
    return text;
}

} // namespace velisto
