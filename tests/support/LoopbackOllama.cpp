/*
 * Answers the model list, the capabilities and the chat of an Ollama server, where the chat answer
 * is worked out from the sections found in the question itself.
 */
#include "support/LoopbackOllama.h"

#include "base/Json.h"

#include <QRegularExpression>

namespace velisto {

namespace {

QJsonObject questionIn(const LoopbackServer::Request& request)
{
    // The user's message is expected second in the list; a shorter list yields an empty object.
    return request.json().value("messages")[1].toObject();
}

} // namespace

LoopbackOllama::LoopbackOllama(const QStringList& capabilities)
{
    on("/api/tags", Reply::json({{"models", QJsonArray{QJsonObject{{"name", model}}}}}));
    on("/api/show", Reply::json({{"capabilities", QJsonArray::fromStringList(capabilities)}}));
    // Passed as a function, so that each question gets its own answer, while the two above are
    // fixed.
    on("/api/chat", edits);
}

LoopbackServer::Reply LoopbackOllama::says(const QString& content)
{
    return Reply::json({{"message", QJsonObject{{"content", content}}}});
}

LoopbackServer::Reply LoopbackOllama::edits(const Request& request)
{
    // Indented lines between the two keys are skipped. "- szene: s1", then "  text: Alt", gives
    // the proposal "Neu: Alt" for "s1"; the text line must end in a line break.
    static const QRegularExpression entry("- szene: (.*)\n(?:  .*\n)*?  text: (.*)\n");
    QJsonArray proposals;
    for (const QRegularExpressionMatch& match : entry.globalMatch(questionIn(request).value("content").toString())) {
        proposals.append(QJsonObject{
            {"szene", match.captured(1)}, {"text", "Neu: " + match.captured(2)}, {"begruendung", "Klarer."}});
    }
    return says(compactJson(QJsonObject{{"abschnitte", proposals}}));
}

QList<QJsonObject> LoopbackOllama::questions() const
{
    QList<QJsonObject> found;
    for (const Request& request : requests("/api/chat"))
        found.append(questionIn(request));
    return found;
}

} // namespace velisto
