/*
 * Feeds the parser answers wrapped in prose, cut off or oddly keyed, and compares what it still
 * finds for two sections, flattened to one line. An answer that is no usable JSON must give an
 * error that quotes its beginning.
 */
#include "ai/LektoratParser.h"

#include "support/Support.h"

namespace velisto {
namespace {

/// The proposals for the sections "a" and "b", as "id=text/reason".
QString parsed(const QString& answer)
{
    QStringList found;
    const Suggestions suggestions = LektoratParser::parse(answer, {"a", "b"}).value_or(Suggestions());
    for (const auto& [id, suggestion] : suggestions.asKeyValueRange())
        found.append(id + "=" + suggestion.text + "/" + suggestion.begruendung);
    return found.join(' ');
}

TEST(LektoratParser, TakesWhatItCanFromUntidyAnswers)
{
    // An id inside an entry beats the key around it, and the last of two entries for one section
    // wins. In a list of two, the second goes to "b" although its id is unknown; among three
    // entries for two sections, the unnamed ones are dropped.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"abschnitte":[{"szene":"b","text":" x\n","begruendung":" r "}]})", "b=x/r"},
        {"<think>{\"a\":\"nein\"}</think>```json\n{\"a\":\"ja\"}\n```", "a=ja/"},
        {R"(<think>vielleicht {"a":"x"} oder {"a":"y"})", "a=x/"},
        {R"(Hier [kaputt} und {"sections":[{"id":"a","new_text":"x \" }","reason":"r"}]}.)", "a=x \" }/r"},
        {R"({"items":1,"a":"x","b":{"neu":"y","grund":"r"},"c":"z"})", "a=x/ b=y/r"},
        {R"({"a":{"szene":"b","text":"x"}})", "b=x/"},
        {R"([7,{"szene":"fremd","neuer_text":"y","begründung":"r"}])", "b=y/r"},
        {R"([{"text":"x"},{"text":"y"},{"szene":"a","text":"z"}])", "a=z/"},
        {R"([{"szene":"a","text":1,"neu":"x"},{"szene":"b","text":"y","begruendung":1,"grund":"r"}])", "b=y/"},
        {R"([{"szene":"a","text":"x"},{"szene":"a","text":"y"}])", "a=y/"},
        {R"([{"szene":"a","text":" \n"}])", ""},
        {R"({"abschnitte":[{"szene":"a","text":"x)", ""},
    };
    for (const auto& [answer, proposals] : cases)
        EXPECT_EQ(parsed(answer), proposals) << answer;
}

TEST(LektoratParser, QuotesTheBeginningOfAnUnusableAnswerEvenOfAFloodOfBrackets)
{
    // A parser that descends once per bracket would run out of stack here.
    EXPECT_EQ(errorOf(LektoratParser::parse(QString(2'000'000, '['), {"a"})),
              "Die Antwort der KI war kein brauchbares JSON (" + QString(80, '[') + ").");
}

} // namespace
} // namespace velisto
