/*
 * Turns a sound file into words with their times. `recognize` takes the sound piece by piece from
 * `SpeechPieces`, and while the engine works on one piece, another thread prepares the next. The
 * engine is loaded on first use and stays in `m_engine` until `release`, so later calls skip the
 * loading. Word times count from the start of a piece and are shifted by that start to become
 * times in the file.
 */
#include "platform/inference/ParakeetRecognizer.h"

#include "platform/inference/Inference.h"
#include "platform/inference/SpeechPieces.h"

#include <QFile>

#include <future>

#include <parakeet.h>

namespace velisto {

namespace {

constexpr auto modelName = "speech-de.bin";
// Token times are in hundredths of a second: 250 becomes 2.5 s.
constexpr double secondsPerTokenTick = 0.01;

// The samples are handed to the engine without their rate, so the two constants have to agree.
static_assert(SpeechPieces::sampleRate == PARAKEET_SAMPLE_RATE);

QString tokenText(parakeet_context* engine, parakeet_token token)
{
    const char* piece = parakeet_token_to_str(engine, token);
    if (!piece)
        return {};
    // The first call has no buffer and only gives the length. The extra byte in the second call is
    // the terminating null that QByteArray keeps behind its data.
    QByteArray text(parakeet_token_to_text(piece, false, nullptr, 0), '\0');
    parakeet_token_to_text(piece, false, text.data(), static_cast<int>(text.size() + 1));
    return QString::fromUtf8(text);
}

/// A word is a token that starts one, and the tokens after it that do not: syllables and punctuation.
QList<SpokenWord> recognizedWords(parakeet_context* engine)
{
    QList<SpokenWord> words;
    for (int segment = 0; segment < parakeet_full_n_segments(engine); ++segment) {
        for (int i = 0; i < parakeet_full_n_tokens(engine, segment); ++i) {
            const parakeet_token_data token = parakeet_full_get_token_data(engine, segment, i);
            // The very first token opens a word even if it is not marked as a start, because
            // `last()` needs an element.
            if (token.is_word_start || words.isEmpty())
                words.append(SpokenWord{.start = static_cast<double>(token.t0) * secondsPerTokenTick});
            words.last().text += tokenText(engine, token.id).trimmed();
            words.last().end = static_cast<double>(token.t1) * secondsPerTokenTick;
        }
    }
    // Done only at the end, because a word that starts with a blank token can still get its text
    // from the tokens after it.
    words.removeIf([](const SpokenWord& word) { return word.text.isEmpty(); });
    return words;
}

} // namespace

void ParakeetRecognizer::EngineDeleter::operator()(parakeet_context* engine) const
{
    parakeet_free(engine);
}

PinnedModel ParakeetRecognizer::publishedModel()
{
    return {.url = QUrl("https://huggingface.co/ggml-org/parakeet-GGUF/resolve/"
                        "35156454d1a39de06863303dd209fd2bed6ee079/ggml-parakeet-tdt-0.6b-v3-q8_0.bin"),
            .bytes = 668'757'119,
            .sha256 = "4d64e9e96c2792186d072fde0034df0ad670cf680a2f53069052ead827fd600e"};
}

ParakeetRecognizer::ParakeetRecognizer(PinnedModel source)
    : m_source(std::move(source))
{}

// Looks for the file on every call, so a model that has just been installed is noticed without a
// restart.
SpeechRecognizer::State ParakeetRecognizer::state() const
{
    if (!Inference::cpuIsSupported())
        return State::unavailable;
    return Inference::findModel(modelName).isEmpty() ? State::downloadable : State::ready;
}

// A missing model counts as permitted, since there is no file yet that could refuse to open.
bool ParakeetRecognizer::isPermitted() const
{
    const QString model = Inference::findModel(modelName);
    return model.isEmpty() || QFile(model).open(QIODevice::ReadOnly);
}

Result<void> ParakeetRecognizer::download(const Progress& progress, const std::stop_token& stop)
{
    return downloadModel(m_source, Inference::userModelPath(modelName), progress, stop);
}

Result<void> ParakeetRecognizer::load()
{
    if (m_engine)
        return {};
    // `state` also checks the processor, so this has to come before the first call into the
    // engine.
    if (state() != State::ready)
        return fail("Das Sprachmodell ist nicht bereit.");

    // The engine reports its failures through its results; its log is only chatter.
    parakeet_log_set([](ggml_log_level, const char*, void*) {}, nullptr);
    const QString model = Inference::findModel(modelName);
    m_engine.reset(parakeet_init_from_file_with_params(QFile::encodeName(model).constData(), {.use_gpu = false}));
    if (!m_engine)
        return fail("Das Sprachmodell „" + model + "“ ist unlesbar. Lösche es, um es neu zu laden.");
    return {};
}

Result<QList<SpokenWord>> ParakeetRecognizer::recognize(const QString& soundFile, const std::stop_token& stop)
{
    Result<SpeechPieces> pieces = SpeechPieces::open(soundFile);
    if (!pieces)
        return fail(pieces.error());

    // The next piece is read and converted while the engine is busy.
    using Upcoming = std::future<Result<SpeechPieces::Piece>>;
    const auto readAhead = [&pieces] {
        // An empty future, whose `valid()` is false, marks the end of the sound. A future from
        // `std::async` waits in its destructor, so on an early return the task ends before
        // `pieces`, declared earlier, is destroyed.
        return pieces->atEnd() ? Upcoming() : std::async(std::launch::async, &SpeechPieces::next, &*pieces);
    };
    // Started before the model is loaded, so that both happen at the same time.
    Upcoming upcoming = readAhead();
    if (const Result<void> loaded = load(); !loaded)
        return fail(loaded.error());

    QList<SpokenWord> words;
    while (upcoming.valid()) {
        const Result<SpeechPieces::Piece> piece = upcoming.get();
        // `get()` has waited for the previous read to finish. Only then may `atEnd` look at the
        // reader's position and another `next` change it.
        upcoming = readAhead();
        const auto found = piece.and_then([&](const auto& sound) { return recognizePiece(sound.samples, stop); });
        if (!found)
            return fail(found.error());
        // The engine counts in steps of 80 ms, so a last word can overhang the sound.
        const auto fileTime = [&](double seconds) { return piece->start + std::min(seconds, piece->duration()); };
        // In a piece that starts at 28.5 s and lasts 10 s, a word from 9.9 to 10.04 s is put at
        // 38.4 to 38.5 s.
        for (const SpokenWord& word : *found)
            words.append({word.text, fileTime(word.start), fileTime(word.end)});
    }
    return words;
}

// `stop` is a copy because the callback takes a pointer to something mutable; it lives until the
// engine has returned.
Result<QList<SpokenWord>> ParakeetRecognizer::recognizePiece(std::span<const float> samples, std::stop_token stop)
{
    parakeet_full_params options = parakeet_full_default_params(PARAKEET_SAMPLING_GREEDY);
    options.n_threads = Inference::threadCount();
    options.no_context = true;
    options.abort_callback = [](void* token) { return static_cast<std::stop_token*>(token)->stop_requested(); };
    options.abort_callback_user_data = &stop;

    const int outcome = parakeet_full(m_engine.get(), options, samples.data(), static_cast<int>(samples.size()));
    // Comes before the outcome, so that a stopped run is reported as cancelled and not as an
    // engine error.
    if (stop.stop_requested())
        return fail(Error::cancelled());
    if (outcome != 0)
        return fail("Das Sprachmodell meldet den Fehler " + QString::number(outcome) + ".");
    return recognizedWords(m_engine.get());
}

} // namespace velisto
