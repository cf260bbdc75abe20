/*
 * Plays the microphones of the system: each Capture enters itself in its owner's list while it
 * lives, and a test pushes samples or failures into whatever is listed. The list holds plain
 * pointers and has no lock, so the owner must outlive its captures.
 */
#include "support/FakeMicrophones.h"

namespace velisto {

class FakeMicrophones::Capture : public MicCapture {
public:
    Capture(FakeMicrophones& owner, AudioInbox& target, FailureHandler handler)
        : inbox(target)
        , failed(std::move(handler))
        , m_owner(owner)
    {
        m_owner.m_captures.append(this);
    }
    ~Capture() override { m_owner.m_captures.removeOne(this); }
    Q_DISABLE_COPY_MOVE(Capture)

    double sampleRate() const override { return m_owner.sampleRate; }
    void askWhetherMuted(std::function<void(bool muted)> answered) override
    {
        if (m_owner.serverAnswers)
            answered(m_owner.muted);
    }

    AudioInbox& inbox;
    FailureHandler failed;

private:
    FakeMicrophones& m_owner;
};

FakeMicrophones::FakeMicrophones()
{
    inputs = {{"intern", "Eingebautes Mikrofon"}, {"usb", "USB-Mikrofon"}};
}

void FakeMicrophones::hear(std::span<const float> samples, HostTime host)
{
    for (Capture* capture : std::as_const(m_captures))
        capture->inbox.push({host, {samples.begin(), samples.end()}});
}

void FakeMicrophones::breakDown(const Error& error)
{
    // A handler may end its own capture and others.
    for (Capture* capture : QList(m_captures)) {
        // The loop runs over a copy, which may still name a capture that an earlier handler has
        // destroyed; this check skips it. The handler is copied before the call, because ending
        // its own capture destroys `failed` while it runs.
        if (m_captures.contains(capture))
            MicCapture::FailureHandler(capture->failed)(error);
    }
}

void FakeMicrophones::answer(bool allowed)
{
    granted = allowed ? Access::authorized : Access::denied;
    // Clears the question before answering, so the handler can ask again. Without an open
    // question, the empty function throws.
    std::exchange(m_question, {})(allowed);
}

Result<std::unique_ptr<MicCapture>> FakeMicrophones::capture(const QString& uid, AudioInbox& inbox,
                                                             MicCapture::FailureHandler failed)
{
    if (refusal)
        return fail(*refusal);
    // Reached only past the refusal, so failed attempts leave no entry.
    opened.append(uid);
    return std::make_unique<Capture>(*this, inbox, std::move(failed));
}

} // namespace velisto
