#pragma once

#include "platform/audio/Microphones.h"

#include <optional>
#include <span>

namespace velisto {

/// Microphones that hear only what a test tells them. At first "intern" and "usb" are plugged in and allowed.
class FakeMicrophones : public Microphones {
public:
    FakeMicrophones();

    Access granted = Access::authorized;
    double sampleRate = 48000;
    std::optional<Error> refusal; ///< What every `capture` fails with.
    QStringList opened;           ///< The uid of every capture so far.
    bool muted = false;           ///< What every capture says when asked.
    bool serverAnswers = true;    ///< Or it is stopped, and asking gets no answer.

    bool isCapturing() const { return !m_captures.isEmpty(); }

    /// Every running capture gets these samples, the first of them heard at `host`.
    void hear(std::span<const float> samples, HostTime host);

    /// Every running capture fails.
    void breakDown(const Error& error = MicCapture::Failure::unplugged());

    /// The user answers the open question for access.
    void answer(bool allowed);

    Access access() override { return granted; }
    void requestAccess(std::function<void(bool)> answer) override { m_question = std::move(answer); }
    Result<std::unique_ptr<MicCapture>> capture(const QString& uid, AudioInbox& inbox,
                                                MicCapture::FailureHandler failed) override;

private:
    class Capture;

    QList<Capture*> m_captures;
    std::function<void(bool)> m_question;
};

} // namespace velisto
