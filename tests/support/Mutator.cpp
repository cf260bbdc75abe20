/*
 * Feeds a function with damaged copies of a valid input and makes sure that the copy which breaks
 * it gets printed. `forEachMutation` draws a copy from the `Mutator`, puts a `Witness` around it
 * and calls the function. The witness keeps the printable form in the global `currentInput`, from
 * which its destructor, the signal handler and the sanitizer hooks print. Signal actions and the
 * alarm belong to the whole process, so only one witness may live at a time.
 */
#include "support/Mutator.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <csignal>
#include <random>

namespace velisto {

namespace {

class Mutator {
public:
    /// Most copies have one defect, so that they get past the reader's first check.
    QByteArray damaged(QByteArray bytes)
    {
        // Each defect is followed by another with a chance of one half, so about half the copies
        // have one and a quarter two. The loop stops at an empty array, in which no place can be
        // drawn; for the same reason the original must not be empty.
        do
            damage(bytes);
        while (!bytes.isEmpty() && below(2) == 0);
        return bytes;
    }

private:
    void damage(QByteArray& bytes)
    {
        static const QRegularExpression number(R"((?<=[:\[a-z])-?\d+(\.\d+)?)");
        static const QRegularExpression value(R"((?<=":)("[^"]*"|[\w.+-]+|\[[^\[\]]*\]|\{[^{}]*\}))");
        static const QByteArrayList extremes{"1e300", "-1e300", "0", "1e-320", "9e18", "-1", "1.7e308", "2147483648"};
        static const QByteArrayList strangers{"null", "true",  "7",       "[]",         "{}",
                                              "[[]]", R"("")", R"("..")", R"("\u0000")"};
        static const QByteArrayList fields{QByteArray(4, '\0'), QByteArray(4, '\xFF'), "\xFF\xFF\xFF\x7F"};

        const qsizetype at = placeIn(bytes);
        // Four draws in ten aim at a number and one at a JSON value. Where the pattern finds
        // nothing, as in most binary data, they end in the bit flip below, like case 4.
        switch (below(10)) {
        case 0:
            bytes.truncate(at);
            return;
        case 1:
            bytes.remove(at, 1 + below(longestPiece));
            return;
        case 2:
            bytes.insert(at, bytes.mid(placeIn(bytes), 1 + below(longestPiece)));
            return;
        case 3:
            // Within the last three bytes the field reaches past the end, and the array grows.
            bytes.replace(at, 4, oneOf(fields));
            return;
        case 4:
            break;
        case 5:
            if (swapOne(bytes, value, strangers))
                return;
            break;
        default:
            if (swapOne(bytes, number, extremes))
                return;
        }
        // Flipping a bit with XOR is certain to change the byte, whatever it was.
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << below(8)));
    }

    bool swapOne(QByteArray& bytes, const QRegularExpression& pattern, const QByteArrayList& replacements)
    {
        QList<QRegularExpressionMatch> matches;
        // Latin-1 turns each byte into one character, so positions in the match are also byte
        // offsets. UTF-8 would shift them after the first umlaut.
        for (const QRegularExpressionMatch& match : pattern.globalMatch(QString::fromLatin1(bytes)))
            matches.append(match);
        if (matches.isEmpty())
            return false;
        const QRegularExpressionMatch match = oneOf(matches);
        bytes.replace(match.capturedStart(), match.capturedLength(), oneOf(replacements));
        return true;
    }

    /// Often in the header, which is where a binary file has its structure.
    qsizetype placeIn(const QByteArray& bytes)
    {
        return below(below(2) == 0 ? std::min(bytes.size(), headerSize) : bytes.size());
    }

    template <typename T>
    T oneOf(const QList<T>& choices)
    {
        return choices[below(choices.size())];
    }

    // Gives 0 to `limit` - 1; `limit` must be above zero.
    qsizetype below(qsizetype limit) { return static_cast<qsizetype>(m_random()) % limit; }

    static constexpr qsizetype longestPiece = 40;
    static constexpr qsizetype headerSize = 64;

    // Seeded by default, so the same original yields the same series of copies in every run, and a
    // failure can be repeated.
    std::mt19937 m_random;
};

QByteArray currentInput; ///< As it is printed; empty between inputs.

void printCurrentInput()
{
    // Only `write` is called, on text prepared beforehand, because a signal handler may neither
    // allocate nor use buffered output.
    std::ignore = write(STDERR_FILENO, currentInput.constData(), static_cast<size_t>(currentInput.size()));
}

constexpr unsigned secondsUntilHung = 120;
constexpr std::array fatalSignals{SIGABRT, SIGALRM, SIGBUS, SIGFPE, SIGSEGV};
std::array<struct sigaction, NSIG> earlierActions;

void printAndDie(int signal)
{
    printCurrentInput();
    // With the earlier action back in place, the signal raised again ends the process as it would
    // have ended without the witness. It stays blocked until this handler returns.
    sigaction(signal, &earlierActions[signal], nullptr);
    raise(signal);
}

/// While it lives, the end of the process prints the input, and a hang ends the process.
class Witness {
public:
    explicit Witness(const QByteArray& input)
    {
        // Must be ready before the handlers are installed, since they print it as it stands.
        currentInput = "\nThe input, percent-encoded:\n" + input.toPercentEncoding(R"( "+,/:[\]{})") + '\n';
        struct sigaction action = {};
        action.sa_handler = printAndDie;
        for (const int signal : fatalSignals)
            sigaction(signal, &action, &earlierActions[signal]);
        // A hang ends in SIGALRM, which is among the fatal signals and so prints the input too.
        alarm(secondsUntilHung);
    }

    ~Witness()
    {
        // Cancelled first, or a late alarm could meet the earlier action, which by default ends
        // the process.
        alarm(0);
        for (const int signal : fatalSignals)
            sigaction(signal, &earlierActions[signal], nullptr);
        // Covers the ends without a signal: a failed assertion, or an exception that is unwinding
        // through here.
        if (testing::Test::HasFailure() || std::uncaught_exceptions() > 0)
            printCurrentInput();
        currentInput.clear();
    }

    Q_DISABLE_COPY_MOVE(Witness)
};

} // namespace

void forEachMutation(const QByteArray& original, int count, const std::function<void(const QByteArray&)>& use)
{
    // The environment variable multiplies the rounds: 200 with a value of 5 makes 1000. Unset,
    // unreadable or below 1, it counts as 1.
    count *= std::max(qEnvironmentVariableIntValue("VELISTO_MUTATIONS"), 1);
    Mutator mutator;
    // Stops at the first failure, so that only the input responsible is printed. A test that has
    // already failed runs no round.
    for (int round = 0; round < count && !testing::Test::HasFailure(); ++round) {
        const QByteArray input = mutator.damaged(original);
        const Witness witness(input);
        use(input);
    }
}

} // namespace velisto

// The sanitizers end the process without a signal, but call these first.
// NOLINTBEGIN(bugprone-reserved-identifier, readability-identifier-naming)
extern "C" void __asan_on_error()
{
    velisto::printCurrentInput();
}

extern "C" void __ubsan_on_report()
{
    velisto::printCurrentInput();
}
// NOLINTEND(bugprone-reserved-identifier, readability-identifier-naming)
