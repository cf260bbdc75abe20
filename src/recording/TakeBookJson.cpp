/*
 * Converts words, pieces, takes and the whole book to JSON and back. Writing nests the objects
 * through `listToJson`. Reading goes the same way down and is strict: each `fromJson` checks its
 * fields before it builds a value and returns nothing if one does not fit, and a list that cannot
 * be read fails the object that holds it.
 */
#include "recording/TakeBook.h"

#include "base/Json.h"
#include "core/FilmTime.h"

namespace velisto {

namespace {

bool holdsFilmTime(const QJsonValue& value)
{
    return value.isDouble() && isFilmTime(value.toDouble());
}

} // namespace

QJsonObject TimedWord::toJson() const
{
    return {{"text", text}, {"start", start}, {"ende", ende}};
}

std::optional<TimedWord> TimedWord::fromJson(const QJsonValue& value)
{
    // A book holds tens of thousands of words: each field is looked up once.
    const QJsonObject word = value.toObject();
    const QJsonValue text = word.value(QLatin1StringView("text"));
    const QJsonValue start = word.value(QLatin1StringView("start"));
    const QJsonValue ende = word.value(QLatin1StringView("ende"));
    // A value that is no object became an empty one above, so its fields are undefined and are
    // refused here.
    if (!text.isString() || !holdsFilmTime(start) || !holdsFilmTime(ende))
        return std::nullopt;
    return TimedWord{text.toString(), start.toDouble(), ende.toDouble()};
}

QJsonObject AudioPiece::toJson() const
{
    return {{"datei", datei}, {"filmStart", filmStart}};
}

std::optional<AudioPiece> AudioPiece::fromJson(const QJsonValue& value)
{
    // Indexing a value that is no object gives an undefined value, which fails the string check.
    if (!value["datei"].isString() || !holdsFilmTime(value["filmStart"]))
        return std::nullopt;
    return AudioPiece{value["datei"].toString(), value["filmStart"].toDouble()};
}

QJsonObject FreeTake::toJson() const
{
    // `toString` gives lower case, so the id is raised to upper case here and `fromJson` lowers
    // the text again to compare.
    QJsonObject object{{"id", id.toString(QUuid::WithoutBraces).toUpper()},
                       {"start", start},
                       {"ende", ende},
                       {"teile", listToJson(teile)},
                       {"text", text},
                       {"woerter", listToJson(woerter)},
                       {"status", rawValue(status)}};
    // The key is written only after a failure; the reader turns its absence into an empty
    // optional.
    if (fehler)
        object["fehler"] = *fehler;
    return object;
}

std::optional<FreeTake> FreeTake::fromJson(const QJsonValue& value)
{
    const QString idText = value["id"].toString();
    const QUuid id = QUuid::fromString(idText);
    // `fromString` gives a null id for text that it cannot parse and also accepts braces. Writing
    // the id out again and comparing catches both: "abc" does not come back as "abc", and a braced
    // id comes back without its braces.
    const bool isUuid = id.toString(QUuid::WithoutBraces) == idText.toLower();
    const auto pieces = listFromJson<AudioPiece>(value["teile"]);
    const auto words = listFromJson<TimedWord>(value["woerter"]);
    const auto status = fromRawValue<Status>(value["status"].toString());
    const QJsonValue failure = value["fehler"];
    // Start and end are each checked as film times, but not against each other, so an end before
    // the start gets through.
    if (!isUuid || !holdsFilmTime(value["start"]) || !holdsFilmTime(value["ende"]) || !pieces
        || !value["text"].isString() || !words || !status || !(isAbsent(failure) || failure.isString()))
        return std::nullopt;
    return FreeTake{.id = id,
                    .start = value["start"].toDouble(),
                    .ende = value["ende"].toDouble(),
                    .teile = *pieces,
                    .text = value["text"].toString(),
                    .woerter = *words,
                    .status = *status,
                    .fehler = failure.isString() ? std::optional(failure.toString()) : std::nullopt};
}

QJsonObject TakeBook::toJson() const
{
    return {{"takes", listToJson(takes)}};
}

std::optional<TakeBook> TakeBook::fromJson(const QJsonValue& value)
{
    const auto takes = listFromJson<FreeTake>(value["takes"]);
    if (!takes)
        return std::nullopt;
    // Only the takes are filled in, so `heard` starts out empty after loading.
    return TakeBook{*takes};
}

} // namespace velisto
