#pragma once

#include "base/Observable.h"
#include "base/Result.h"
#include "platform/audio/AudioInbox.h"

#include <QList>

#include <functional>
#include <memory>

namespace velisto {

struct AudioInput {
    QString uid; ///< Stays the same when the device is plugged in again.
    QString name;

    bool operator==(const AudioInput&) const = default;
};

/// One running capture of one input. It ends with this object: nothing reaches the inbox afterwards.
class MicCapture {
public:
    struct Failure {
        static Error noDevice() { return {"Kein Mikrofon gefunden."}; }
        static Error cannotAdd() { return {"Das Mikrofon lässt sich nicht öffnen."}; }
        static Error unplugged() { return {"Der Toneingang ist weg (Gerät getrennt?)."}; }
        static Error broken(const QString& cause)
        {
            return {"Das Mikrofon ist ausgefallen" + (cause.isEmpty() ? "." : ": " + cause)};
        }
    };

    /// Called at most once, on the main thread, while the capture lives. It may destroy the capture.
    using FailureHandler = std::function<void(Error)>;

    virtual ~MicCapture() = default;
    virtual double sampleRate() const = 0;

    /// Asks the sound server whether it has the input muted, so that it gives exact zeros, without waiting for it:
    /// `answered` gets the answer on the main thread, and nothing comes when the server gives none or the capture has
    /// ended first.
    virtual void askWhetherMuted(std::function<void(bool muted)> answered) = 0;
};

/// The sound inputs of the machine. Main thread only.
class Microphones : public Observable {
public:
    enum class Access { notDetermined, authorized, denied };

    /// Follows plugging and unplugging.
    Property<QList<AudioInput>> inputs{this};

    virtual Access access() = 0;

    /// Asks the user while access is not determined. The answer comes later, on the main thread.
    virtual void requestAccess(std::function<void(bool granted)> answer) = 0;

    /// Starts to capture the input `uid`, or the system's default when that is empty or missing. Any number of captures
    /// can run side by side. The inbox and this object must outlive the capture.
    virtual Result<std::unique_ptr<MicCapture>> capture(const QString& uid, AudioInbox& inbox,
                                                        MicCapture::FailureHandler failed) = 0;
};

} // namespace velisto
