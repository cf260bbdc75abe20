#pragma once

#include "base/Result.h"
#include "platform/HostClock.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <atomic>
#include <functional>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.left(2000).toStdString() << '"';
}

inline std::ostream& operator<<(std::ostream& out, const QString& text)
{
    return out << text.toStdString();
}

namespace velisto {

using namespace std::chrono_literals;

inline void PrintTo(const Error& error, std::ostream* out)
{
    *out << error.description;
}

/// `ASSERT_TRUE(succeeded(result))` shows the error's description when it fails.
template <typename T>
testing::AssertionResult succeeded(const Result<T>& result)
{
    return result ? testing::AssertionSuccess() : testing::AssertionFailure() << result.error().description;
}

/// The description of a failure, or the empty text after a success.
template <typename T>
QString errorOf(const Result<T>& result)
{
    return result ? QString() : result.error().description;
}

/// Runs the event loop until `condition` holds. The time limit only ends a test that is going to fail.
[[nodiscard]] bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 30s);

/// Delivers what is queued on the main thread, so that views are up to date.
void settle();

/// A file in tests/fixtures.
QString fixture(const QString& name);

/// The built program.
QString programPath();

/// Runs a tool to its end and returns its standard output. Throws when it fails.
QByteArray runTool(const QString& program, const QStringList& arguments);

/// The bytes of a file; none if it cannot be read.
QByteArray contentsOf(const QString& path);

/// The most memory that this process has held so far, in MB.
qint64 peakMegabytes();

/// The address sanitizer keeps freed memory aside for a while, so that a test which frees hundreds of MB cannot tell
/// from the peak what the program would hold.
#ifdef __SANITIZE_ADDRESS__
constexpr bool peaksTellWhatIsHeld = false;
#else
constexpr bool peaksTellWhatIsHeld = true;
#endif

/// A temporary folder that goes with its owner.
class TestFolder {
public:
    ~TestFolder();

    QString path() const { return m_folder.path(); }
    QString operator/(const QString& name) const { return m_folder.filePath(name); }

    /// Makes the file and the folders above it, and returns its path.
    QString write(const QString& name, const QByteArray& bytes) const;

    /// The sorted names in a subfolder, hidden ones included.
    QStringList entries(const QString& subfolder = {}) const;

    void makeReadOnly(const QString& subfolder = {}) const;

private:
    QTemporaryDir m_folder;
};

/// A clock that stands until a test moves it.
class ManualClock : public HostClock {
public:
    HostTime now() const override { return HostTime(Seconds(m_seconds.load())); }
    void advance(double seconds) { m_seconds += seconds; }

private:
    std::atomic<double> m_seconds = 1000;
};

} // namespace velisto
