#include "recording/Transcriber.h"

#include "base/Numbers.h"
#include "platform/desktop/Wording.h"
#include "recording/TakeBook.h"

#include <QDeadlineTimer>

#include <variant>

namespace velisto {

namespace {

/// Shorter than a notice is shown.
constexpr std::chrono::seconds progressInterval(2);

Transcript transcriptOf(const QList<SpokenWord>& spoken)
{
    QList<TimedWord> words;
    for (const SpokenWord& word : spoken)
        words.append({word.text, word.start, word.end});
    return {TakeBook::join(words), words};
}

} // namespace

Error Transcriber::Problem::noModel(const QString& message)
{
    return {message};
}

Error Transcriber::Problem::failed(const QString& detail)
{
    return {"Spracherkennung fehlgeschlagen: " + detail};
}

Error Transcriber::Problem::denied()
{
    return {localWording(
        "Keine Freigabe für die Spracherkennung. Erlaube sie unter Systemeinstellungen → Datenschutz & Sicherheit → Spracherkennung.")};
}

Error Transcriber::Problem::unsupported()
{
    return {localWording("Deutsche Spracherkennung auf dem Gerät gibt es auf diesem Mac nicht.")};
}

Transcriber::Transcriber(SpeechRecognizer& recognizer)
    : m_recognizer(recognizer)
{}

Transcriber::ModelState Transcriber::modelState() const
{
    const ModelState state = m_recognizer.state();
    return state == ModelState::unavailable && usableRecognizer() ? ModelState::ready : state;
}

void Transcriber::downloadModel(std::function<void(int)> progress, std::function<void(Result<void>)> done)
{
    const auto download = [this, report = m_download.relay(std::move(progress))](const std::stop_token& stop) {
        if (m_recognizer.state() == ModelState::ready)
            return Result<void>();
        if (m_recognizer.state() == ModelState::unavailable)
            return Result<void>(fail(Problem::unsupported()));

        int reported = 0;
        QDeadlineTimer due(progressInterval);
        const auto thinOut = [&](double fraction) {
            const int percent = saturated<int>(fraction * 100);
            if (std::exchange(reported, percent) != percent || due.hasExpired()) {
                due.setRemainingTime(progressInterval);
                report(percent);
            }
        };
        return m_recognizer.download(thinOut, stop).map_error([](const Error& error) {
            return Problem::noModel("Das Sprachmodell ließ sich nicht laden: " + error.description);
        });
    };
    m_download.start(download, std::move(done));
}

void Transcriber::transcribe(const QStringList& files, std::function<void(Result<QList<Transcript>>)> done)
{
    ++m_requests;
    m_recognition.start([this, files](const std::stop_token& stop) { return recognize(files, stop); },
                        [this, done = std::move(done)](Result<QList<Transcript>> transcripts) {
                            --m_requests;
                            done(std::move(transcripts));
                            if (!isTranscribing())
                                releaseModel();
                        });
}

void Transcriber::cancel()
{
    if (!isTranscribing())
        return;
    m_recognition.cancel();
    m_requests = 0;
    releaseModel();
}

Result<SpeechRecognizer*> Transcriber::usableRecognizer() const
{
    if (!m_recognizer.isPermitted())
        return fail(Problem::denied());
    for (SpeechRecognizer* recognizer : {&m_recognizer, m_recognizer.fallback()}) {
        if (recognizer && recognizer->state() == ModelState::ready)
            return recognizer;
    }
    if (m_recognizer.state() == ModelState::unavailable && !m_recognizer.fallback())
        return fail(Problem::unsupported());
    return fail(Problem::noModel(localWording(
        "Das deutsche Sprachmodell fehlt. Schalte unter Systemeinstellungen → Tastatur → Diktat das Diktat für Deutsch ein, dann lädt macOS es.")));
}

Result<QList<Transcript>> Transcriber::recognize(const QStringList& files, const std::stop_token& stop) const
{
    const Result<SpeechRecognizer*> recognizer = usableRecognizer();
    if (!recognizer)
        return fail(recognizer.error());
    QList<Transcript> transcripts;
    for (const QString& file : files) {
        const Result<QList<SpokenWord>> words = (*recognizer)->recognize(file, stop);
        if (!words)
            return fail(Problem::failed(words.error().description));
        transcripts.append(transcriptOf(*words));
    }
    return transcripts;
}

void Transcriber::releaseModel()
{
    const auto release = [this](const std::stop_token&) {
        m_recognizer.release();
        if (SpeechRecognizer* fallback = m_recognizer.fallback())
            fallback->release();
        return std::monostate();
    };
    m_recognition.start(release, [](std::monostate) {});
}

} // namespace velisto
