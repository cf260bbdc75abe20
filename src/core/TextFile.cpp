/*
 * Reads the text of a script from a plain text file, an RTF file or an RTFD bundle. The size is
 * checked before the file is loaded, then the extension decides between the RTF reader and
 * decoding as plain text.
 */
#include "core/TextFile.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "core/Rtf.h"

#include <QFileInfo>
#include <QLocale>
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
    // Stateless makes a character cut off at the end count as an error instead of being held back.
    QStringDecoder unicode(marked.value_or(QStringConverter::Utf8), QStringConverter::Flag::Stateless);
    const QString text = unicode(bytes);
    if (!unicode.hasError())
        return text;
    // A byte order mark settles the encoding, so there is no second guess. Without one, bytes that
    // are not valid UTF-8, such as a lone E4, are read as Windows-1252.
    if (marked)
        return std::nullopt;
    return QString(QStringDecoder("windows-1252")(bytes));
}

/// The file that holds the text.
QString documentIn(const QString& path)
{
    const bool isBundle = extensionOf(path) == "rtfd" && QFileInfo(path).isDir();
    return isBundle ? path + "/TXT.rtf" : path;
}

} // namespace

Result<void> checkTextFileSize(const QString& path)
{
    // A missing file has size 0 and passes; reading it then decides.
    const qint64 size = QFileInfo(documentIn(path)).size();
    if (size <= largestTextFile)
        return {};
    const QLocale german(QLocale::German);
    constexpr double megabyte = 1 << 20;
    return fail("Die Datei ist zu groß für einen Sprechertext: " + german.toString(size / megabyte, 'f', 1)
                + " MB, möglich ist höchstens " + german.toString(largestTextFile / megabyte, 'f', 0) + " MB.");
}

std::optional<QString> readText(const QString& path)
{
    if (!checkTextFileSize(path))
        return std::nullopt;
    const Result<QByteArray> bytes = readFile(documentIn(path));
    if (!bytes)
        return std::nullopt;
    if (extensionOf(path) == "rtf" || extensionOf(path) == "rtfd")
        return textOfRtf(*bytes);

    std::optional<QString> text = decoded(*bytes);
    // One such character anywhere rejects the whole file.
    if (text && std::ranges::any_of(std::as_const(*text), isBinary))
        return std::nullopt;
    return text;
}

} // namespace velisto
