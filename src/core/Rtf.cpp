/*
 * Pulls the plain body text out of RTF in one pass over the bytes. The reader eats its view from
 * the front: plain bytes are collected, and each control either yields characters or changes the
 * state of the current group. Collected bytes wait until the font or code page may change and are
 * decoded then, while finished characters are appended directly, after the waiting bytes. Braces
 * save and restore the group state, and the brace that closes the outermost group ends the text.
 */
#include "core/Rtf.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cctype>
#include <vector>

namespace velisto {

namespace {

constexpr int westernCodePage = 1252;
// Bounds the stack of saved groups: read() gives up with nothing once this many are open.
constexpr size_t deepestNesting = 1000;

/// The control words and symbols that stand for a character.
const QHash<QByteArray, char16_t> characters{
    {"par", u'\n'},    {"line", u'\n'},  {"sect", u'\n'},     {"page", u'\n'},     {"row", u'\n'},    {"\n", u'\n'},
    {"\r", u'\n'},     {"tab", u'\t'},   {"cell", u'\t'},     {"nestcell", u'\t'}, {"emspace", u' '}, {"enspace", u' '},
    {"qmspace", u' '}, {"~", u'\u00A0'}, {"_", u'\u2011'},    {"emdash", u'—'},    {"endash", u'–'},  {"bullet", u'•'},
    {"lquote", u'‘'},  {"rquote", u'’'}, {"ldblquote", u'“'}, {"rdblquote", u'”'},
};

/// The control words that begin a group which is no part of the body. "*" marks all those of later versions.
const QSet<QByteArray> asides{"*",       "fonttbl", "colortbl", "stylesheet", "info",     "filetbl", "revtbl",
                              "pict",    "object",  "header",   "headerl",    "headerr",  "headerf", "footer",
                              "footerl", "footerr", "footerf",  "footnote",   "listtext", "pntext",  "fldinst",
                              "shp",     "xe",      "tc",       "NeXTGraphic"};

const QHash<QByteArray, int> codePageOfWord{{"ansi", westernCodePage}, {"mac", 10000}, {"pc", 437}, {"pca", 850}};

// A charset that is not listed leaves its font without an entry, and decodeBytes() then uses the
// code page of the document.
const QHash<int, int> codePageOfCharset{{0, westernCodePage}, {77, 10000}, {128, 932},  {129, 949},  {134, 936},
                                        {136, 950},           {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255},
                                        {178, 1256},          {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}};

/// "\fs24" is the word "fs" with the number 24; "\~" is the word "~".
struct Control {
    QByteArray word;
    std::optional<int> number;
};

/// What a group inherits and changes until its closing brace.
struct Group {
    bool aside = false;
    bool hidden = false;
    bool deleted = false;
    std::optional<int> font;
    int fallbackLength = 1; ///< How many characters follow a "\u" for readers that do not know it.
};

class Reader {
public:
    explicit Reader(QByteArrayView document)
        : m_rest(document)
    {}

    std::optional<QString> read();

private:
    QByteArrayView take(qsizetype count);
    QByteArrayView takeWhile(int (*belongs)(int));
    Control takeControl();

    void obey(const Control& control);
    void format(const Control& control);
    bool admitsCharacter();
    void addByte(char byte);
    void addCharacter(char16_t character);
    void decodeBytes();

    QByteArrayView m_rest;
    std::vector<Group> m_outerGroups;
    Group m_group;
    int m_fallbackLeft = 0;

    int m_codePage = westernCodePage;
    int m_defaultFont = 0;
    QHash<int, int> m_codePageOfFont;

    QByteArray m_bytes; ///< Not yet decoded, because a character can take several.
    QString m_text;
};

std::optional<QString> Reader::read()
{
    while (!m_rest.isEmpty() && m_outerGroups.size() < deepestNesting) {
        const char byte = take(1).front();
        if (byte == '\\') {
            obey(takeControl());
        } else if (byte == '{') {
            // Waiting bytes may stay undecoded here, because the inner group starts with the same
            // font.
            m_outerGroups.push_back(m_group);
            m_fallbackLeft = 0;
        } else if (byte == '}') {
            // The font of the closing group decides how its bytes decode, so this must come before
            // the outer state returns.
            decodeBytes();
            // There is an open group here: textOfRtf() admits only documents that begin with a
            // brace, and the loop returns as soon as the last group closes.
            m_group = m_outerGroups.back();
            m_outerGroups.pop_back();
            m_fallbackLeft = 0;
            if (m_outerGroups.empty())
                return m_text;
        } else if (byte != '\n' && byte != '\r' && byte != '\0') {
            addByte(byte);
        }
    }
    return std::nullopt;
}

QByteArrayView Reader::take(qsizetype count)
{
    // A negative count takes nothing and one past the end takes what is left, so a number from the
    // document can be passed on as it is.
    const QByteArrayView taken = m_rest.first(std::clamp<qsizetype>(count, 0, m_rest.size()));
    m_rest = m_rest.sliced(taken.size());
    return taken;
}

QByteArrayView Reader::takeWhile(int (*belongs)(int))
{
    // Bytes from 0x80 up end the run before isalpha could judge them by the locale.
    const auto end = std::ranges::find_if_not(m_rest, [belongs](uchar byte) { return byte < 0x80 && belongs(byte); });
    return take(end - m_rest.begin());
}

Control Reader::takeControl()
{
    Control control{takeWhile(isalpha).toByteArray(), std::nullopt};
    if (control.word.isEmpty())
        return {take(1).toByteArray(), std::nullopt};
    // Without a minus, take(0) gives an empty view and the sign is 1.
    const int sign = take(m_rest.startsWith('-') ? 1 : 0).isEmpty() ? 1 : -1;
    // Digits too large for an int give 0, as toInt does on overflow.
    if (const QByteArrayView digits = takeWhile(isdigit); !digits.isEmpty())
        control.number = sign * digits.toInt();
    // One space only ends the control word; a second one is text.
    if (m_rest.startsWith(' '))
        take(1);
    return control;
}

void Reader::obey(const Control& control)
{
    const auto& [word, number] = control;
    if (word == "'") {
        // No decoding between the bytes, so the halves of a double-byte character meet in m_bytes:
        // \'83\'41 in code page 932 is one character.
        for (const char byte : QByteArray::fromHex(take(2).toByteArray()))
            addByte(byte);
    } else if (word == "\\" || word == "{" || word == "}") {
        addByte(word.front());
    } else if (word == "u" && number) {
        // A signed 16-bit number; the halves of a surrogate pair come one by one.
        m_fallbackLeft = 0;
        addCharacter(static_cast<char16_t>(*number));
        m_fallbackLeft = m_group.fallbackLength;
    } else if (characters.contains(word)) {
        addCharacter(characters[word]);
    } else if (word == "bin") {
        // Raw data may contain braces and backslashes, which must not reach the loop in read().
        take(number.value_or(0));
    } else {
        // The bytes so far belong to the old font and code page, which the control may replace.
        decodeBytes();
        format(control);
    }
}

// Also runs in groups that are set aside, which is how the font table is learned: in
// {\f1\fcharset204 ...} the first word sets the group's font to 1, and the second maps font 1 to
// code page 1251.
void Reader::format(const Control& control)
{
    const QByteArray& word = control.word;
    // A bare "\v" therefore switches hiding on, and "\v0" switches it off.
    const int number = control.number.value_or(1);
    if (asides.contains(word))
        m_group.aside = true;
    else if (word == "v")
        m_group.hidden = number != 0;
    else if (word == "deleted")
        m_group.deleted = number != 0;
    else if (word == "plain")
        m_group = {.aside = m_group.aside, .font = std::nullopt, .fallbackLength = m_group.fallbackLength};
    else if (word == "uc")
        m_group.fallbackLength = number;
    else if (word == "f")
        m_group.font = number;
    else if (word == "deff")
        m_defaultFont = number;
    else if (word == "fcharset" && m_group.font && codePageOfCharset.contains(number))
        m_codePageOfFont[*m_group.font] = codePageOfCharset[number];
    else if (word == "ansicpg")
        m_codePage = number;
    else if (codePageOfWord.contains(word))
        m_codePage = codePageOfWord[word];
}

// Has a side effect: it uses up one fallback character, so it must be asked exactly once per
// character.
bool Reader::admitsCharacter()
{
    if (m_fallbackLeft > 0) {
        --m_fallbackLeft;
        return false;
    }
    return !m_group.aside && !m_group.hidden && !m_group.deleted;
}

void Reader::addByte(char byte)
{
    if (admitsCharacter())
        m_bytes.append(byte);
}

void Reader::addCharacter(char16_t character)
{
    decodeBytes();
    if (admitsCharacter())
        m_text.append(QChar(character));
}

void Reader::decodeBytes()
{
    if (m_bytes.isEmpty())
        return;
    // A font without an entry, or one never declared, takes the code page of the document.
    const int codePage = m_codePageOfFont.value(m_group.font.value_or(m_defaultFont), m_codePage);
    QStringDecoder decoder(("windows-" + QByteArray::number(codePage)).constData());
    // Latin-1 stands in when the decoder does not know the code page by that name.
    m_text += decoder.isValid() ? QString(decoder(m_bytes)) : QString::fromLatin1(m_bytes);
    m_bytes.clear();
}

} // namespace

std::optional<QString> textOfRtf(QByteArrayView document)
{
    if (!document.startsWith("{\\rtf"))
        return std::nullopt;
    return Reader(document).read();
}

} // namespace velisto
