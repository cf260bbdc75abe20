/*
 * Checks how readText turns files of various encodings and RTF into text, and how textOfRtf reads
 * the body of an RTF document. What is refused gives nullopt, not a part of the text.
 */
#include "core/TextFile.h"

#include "core/Rtf.h"
#include "support/Support.h"

#include <QStringEncoder>

namespace velisto {
namespace {

TEST(TextFile, ComesThroughInEveryUsualEncoding)
{
    const TestFolder folder;
    const QString text = "# Größe\r\n„Grüße“ – für 5 €";
    // The second file holds Windows-1252 bytes. Its literals are split after \xDF because a hex
    // escape would take in the following e as another digit.
    QList<QByteArray> files{text.toUtf8(), "# Gr\xF6\xDF"
                                           "e\r\n\x84Gr\xFC\xDF"
                                           "e\x93 \x96 f\xFCr 5 \x80"};
    for (const auto encoding :
         {QStringConverter::Utf8, QStringConverter::Utf16LE, QStringConverter::Utf16BE, QStringConverter::Utf32LE})
        files.append(QStringEncoder(encoding, QStringConverter::Flag::WriteBom)(text));

    for (const QByteArray& bytes : files)
        EXPECT_EQ(readText(folder.write("a.txt", bytes)), text) << bytes.toHex().toStdString();
    // In UTF-8 \xE9 opens a character of three bytes, so at the very end of a file it is
    // unfinished rather than wrong; it still has to lead to Windows-1252.
    EXPECT_EQ(readText(folder.write("ends-in-an-umlaut.txt", "Men\xFC, Caf\xE9")), "Menü, Café");
    EXPECT_EQ(readText(folder.write("last-byte.txt", "Caf\xE9")), "Café");
}

TEST(TextFile, RefusesWhatIsNoText)
{
    const TestFolder folder;
    // /dev/zero has no end, so it must be refused without reading it through; plain.rtf lacks the
    // RTF header.
    for (const QString& path :
         {folder / "missing.txt", folder.path(), QString("/dev/zero"),
          folder.write("picture.txt", contentsOf(fixture("portrait.jpg"))), folder.write("plain.rtf", "Nur Text")})
        EXPECT_EQ(readText(path), std::nullopt) << path;
}

TEST(TextFile, ReadsRtfByItsExtensionAlsoInABundle)
{
    const TestFolder folder;
    folder.write("b.rtfd/TXT.rtf", R"({\rtf1 Im Ordner})");
    EXPECT_EQ(readText(folder.write("a.RTF", R"({\rtf1 {\b Fett}})")), "Fett");
    EXPECT_EQ(readText(folder / "b.rtfd"), "Im Ordner");
}

TEST(Rtf, ReadsWhatLibreOfficeWrites)
{
    // The document also has a page header, a footnote and a link.
    EXPECT_EQ(readText(fixture("word-processor.rtf")),
              "# Größe\n„Grüße“ – für 5 € aus Łódź 🎬\n\nEin Verweis\nund {mehr} …\n");
}

TEST(Rtf, GivesTheCharactersOfTheBody)
{
    const std::pair<const char*, QString> cases[] = {
        {R"(\ansi\ansicpg1252 \'84Gr\'fc\'dfe\ldblquote  \endash  so\~ist\-es)", "„Grüße“ – so\u00A0istes"},
        {"Eins\\par\r\n\\par Zwei\\line Drei\\\nVi\ner\\tab x", "Eins\n\nZwei\nDrei\nVier\tx"},
        {R"(\u8222\'84a\u8220?b{\uc2\u8364 EUc}\u228 ad\uc0\u252 e)", "„a“b€cädüe"},
        {R"(\u-10179\'3f\u-8704\'3f)", "😀"},
        {R"(\{a\\b\})", R"({a\b})"},
        {R"(\ansicpg1251 \'c4\'e0)", "Да"},
        {R"(\mac \'8a)", "ä"},
        {R"(\ansicpg99999 \'e4)", "ä"},
        {R"({\fonttbl{\f0\fcharset0 A;}{\f1\fcharset238 B;}{\f2\fcharset128 C;}}\'e8{\f1\'e8}\'e8\f2\'93\'fa)",
         "èčè日"},
        {R"({\colortbl;\red0;}{\stylesheet{\s0 Normal;}}{\info{\title T}}{\*\generator G}{\header\plain K\par}a)", "a"},
        {R"({\field{\*\fldinst HYPERLINK "x"}{\fldrslt Link}}{\footnote F}{\pict\bin3 }}}}.)", "Link."},
        {R"(a{\v b}{\deleted c}\v d\v0 e{\listtext 1.\tab}f)", "aef"},
    };
    for (const auto& [body, text] : cases)
        EXPECT_EQ(textOfRtf("{\\rtf1 " + QByteArray(body) + "}"), text) << body;
}

TEST(Rtf, RefusesBrokenDocuments)
{
    const QByteArray whole = R"({\rtf1\ansi{\fonttbl{\f0 A;}}\u8222\'84 Text\par})";
    for (qsizetype length = 0; length < whole.size(); ++length)
        EXPECT_EQ(textOfRtf(whole.first(length)), std::nullopt) << length;
    EXPECT_EQ(textOfRtf(R"({\rtf1\bin2147483647 a})"), std::nullopt);
    // The braces balance, 100,001 of each, so this is about the depth and not about a missing
    // brace.
    EXPECT_EQ(textOfRtf("{\\rtf1" + QByteArray(100'000, '{') + QByteArray(100'001, '}')), std::nullopt);
}

} // namespace
} // namespace velisto
