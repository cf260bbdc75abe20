/*
 * Checks how the program talks to the desktop: appearance, requests to quit, the file manager and
 * global hot keys. A desktop on a private D-Bus answers calls as the portal does, keeps them for
 * the tests to look at, and sends signals on demand. Most calls are answered twice, first by a
 * plain reply and then by a Response signal on the path of the request. The tests for X11 do
 * without it and type real keys on a private display.
 */
#include "platform/desktop/Appearance.h"
#include "platform/desktop/HotKeys.h"
#include "platform/desktop/OtherPrograms.h"
#include "platform/desktop/QuitRequests.h"
#include "support/Services.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <csignal>

namespace velisto {
namespace {

using testing::ElementsAre;

const QString portalPath = "/org/freedesktop/portal/desktop";
// The session that every successful Create call hands out. Signals meant for the program must
// carry this path.
const QDBusObjectPath session(portalPath + "/session/test");

/// The desktop's portal and file manager. It prefers dark and grants every session.
class StandInDesktop : public QDBusVirtualObject {
public:
    // A named connection of its own, so that the desktop and the program under test are two
    // different peers on the bus.
    explicit StandInDesktop(const QString& address)
        : m_bus(QDBusConnection::connectToBus(address, "desktop"))
    {
        // SubPath brings calls to every path below this one here, to the portal as well as to the
        // file manager. It comes before the names, so that nobody finds a name with nothing behind
        // it.
        m_bus.registerVirtualObject("/org/freedesktop", this, QDBusConnection::SubPath);
        m_bus.registerService("org.freedesktop.portal.Desktop");
        m_bus.registerService("org.freedesktop.FileManager1");
    }
    ~StandInDesktop() override { m_bus.unregisterObject("/org/freedesktop"); }

    /// A method that it answers as a desktop does that cannot or will not: a session with an error, a request with a
    /// refusal.
    QString fails;

    QDBusMessage awaitCall(const QString& method)
    {
        EXPECT_TRUE(waitUntil([&] { return m_calls.contains(method); })) << method;
        // Takes the call out, so that waiting for the same method again means waiting for a new
        // call.
        return m_calls.take(method);
    }

    void send(const QString& interface, const QString& signal, const QVariantList& arguments,
              const QString& path = portalPath)
    {
        QDBusMessage message = QDBusMessage::createSignal(path, "org.freedesktop.portal." + interface, signal);
        message.setArguments(arguments);
        m_bus.send(message);
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& call, const QDBusConnection&) override
    {
        // Runs in the thread of this object, where the tests read the calls too. Returning true
        // tells Qt that the reply is taken care of here.
        QMetaObject::invokeMethod(this, [this, call] { answer(call); });
        return true;
    }

private:
    void answer(const QDBusMessage& call)
    {
        m_calls[call.member()] = call;
        // Portal methods carry their options last. A call without arguments yields an empty map,
        // and so an empty token.
        const QString token =
            qdbus_cast<QVariantMap>(call.arguments().value(call.arguments().size() - 1))["handle_token"].toString();
        // The caller works out this path for itself, to listen before the answer comes. From the
        // sender ":1.5" and the token "t" it becomes ".../request/1_5/t".
        const QString request = portalPath + "/request/" + call.service().mid(1).replace('.', '_') + '/' + token;
        // A failing session gets an error in place of a reply, and no Response follows. Other
        // failing methods are replied to as usual and refused afterwards.
        if (call.member() == fails && call.member().startsWith("Create")) {
            m_bus.send(call.createErrorReply(QDBusError::UnknownMethod, "No such interface"));
            return;
        }
        // Read returns a variant within a variant, hence the double wrapping. The value 1 stands
        // for dark.
        const QDBusVariant dark(QVariant::fromValue(QDBusVariant(1U)));
        m_bus.send(call.member() == "Read" ? call.createReply(QVariant::fromValue(dark)) : call.createReply());
        // A Response starts with its result: 0 is success, and the 2 below a request that ended
        // without one.
        if (call.member().startsWith("Create"))
            send("Request", "Response", {0U, QVariantMap{{"session_handle", session.path()}}}, request);
        else if (call.member() == fails)
            send("Request", "Response", {2U, QVariantMap()}, request);
    }

    QDBusConnection m_bus;
    QHash<QString, QDBusMessage> m_calls;
};

/// Qt connects to the session bus once per process, so these tests share one.
class Desktop : public testing::Test {
protected:
    static void SetUpTestSuite() { bus.emplace(); }
    static void TearDownTestSuite() { bus.reset(); }

    static inline std::optional<PrivateBus> bus;
    // New for each test, so no call from an earlier one is left over, while the bus stays.
    StandInDesktop desktop{bus->address()};
};

QList<HotKey> keysThatNote(QStringList& presses)
{
    QList<HotKey> keys;
    // The actions write into the caller's list by reference, so the list has to outlive the keys.
    // The ID is copied, as the loop variable is gone by the time a key is pressed.
    for (const auto& [id, key] : {std::pair{"play", Qt::Key_Space}, {"record", Qt::Key_A}, {"back", Qt::Key_Left}})
        keys.append({id, QString(id).toUpper(), key, [&presses, id = id] { presses.append(id); }});
    return keys;
}

TEST_F(Desktop, AppearanceFollowsThePortalLive)
{
    const Appearance appearance;
    ASSERT_TRUE(waitUntil([&] { return appearance.dark(); }));

    // The value 2 stands for light. It comes as a signal only, as a desktop sends it when the user
    // changes the setting.
    desktop.send("Settings", "SettingChanged",
                 {"org.freedesktop.appearance", "color-scheme", QVariant::fromValue(QDBusVariant(2U))});
    EXPECT_TRUE(waitUntil([&] { return !appearance.dark(); }));
}

TEST_F(Desktop, SignalsAndLoggingOutAskToQuit)
{
    int requests = 0;
    const QuitRequests quitRequests([&] { ++requests; });
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // Unhandled, each of these signals would end the test program itself.
        std::raise(signal);
        // Sets the count back to 0 as it reads it, so that every signal has to cause a request of
        // its own.
        ASSERT_TRUE(waitUntil([&] { return std::exchange(requests, 0) == 1; }));
    }

    // The session has to be under way before a change of its state can mean anything.
    desktop.awaitCall("CreateMonitor");
    // State 2 asks whether the session may end and expects QueryEndResponse. Only state 3 says
    // that it is ending, and only then may the program quit.
    desktop.send("Inhibit", "StateChanged", {session, QVariantMap{{"session-state", 2U}}});
    desktop.awaitCall("QueryEndResponse");
    EXPECT_EQ(requests, 0) << "the user may still call the logout off";
    desktop.send("Inhibit", "StateChanged", {session, QVariantMap{{"session-state", 3U}}});
    EXPECT_TRUE(waitUntil([&] { return requests == 1; }));
}

TEST_F(Desktop, RevealHandsTheFileManagerAnEncodedAddress)
{
    OtherPrograms::reveal("/filme/Take #1 ä.wav");
    // An unencoded # would cut the address off at "Take". The ä becomes two bytes of UTF-8, each
    // encoded.
    EXPECT_THAT(desktop.awaitCall("ShowItems").arguments().value(0).toStringList(),
                ElementsAre("file:///filme/Take%20%231%20%C3%A4.wav"));
}

TEST_F(Desktop, HotKeysOnWaylandAreBoundThroughThePortal)
{
    // This variable makes the keys go through the portal instead of X11.
    const ScopedVariable wayland("WAYLAND_DISPLAY", "wayland-0");
    QStringList presses;
    const HotKeys hotKeys(keysThatNote(presses), [](HotKeysMissing) { ADD_FAILURE() << "reported as missing"; });

    const QDBusMessage bind = desktop.awaitCall("BindShortcuts");
    // The portal checks types strictly: the session, a list of IDs with their options, the parent
    // window and further options.
    ASSERT_EQ(bind.signature(), "oa(sa{sv})sa{sv}");
    QStringList proposed;
    for (const auto& [id, options] : qdbus_cast<QList<std::pair<QString, QVariantMap>>>(bind.arguments()[1]))
        proposed.append(id + " " + options["description"].toString() + " " + options["preferred_trigger"].toString());
    EXPECT_THAT(proposed,
                ElementsAre("play PLAY CTRL+ALT+space", "record RECORD CTRL+ALT+a", "back BACK CTRL+ALT+Left"));

    const auto activate = [&](const QDBusObjectPath& in, const QString& id) {
        desktop.send("GlobalShortcuts", "Activated", {in, id, 0ULL, QVariantMap()});
    };
    // The first two must do nothing, one for its session and one for its ID. Signals arrive in the
    // order sent, so once "back" is there, the others have been dealt with.
    activate(QDBusObjectPath("/another/session"), "play");
    activate(session, "unknown");
    activate(session, "record");
    activate(session, "back");
    ASSERT_TRUE(waitUntil([&] { return presses.contains("back"); }));
    EXPECT_THAT(presses, ElementsAre("record", "back"));
}

TEST_F(Desktop, HotKeysAreReportedOnceWhenThePortalCannotOrWillNotHoldThem)
{
    const ScopedVariable wayland("WAYLAND_DISPLAY", "wayland-0");
    // The first fails with an error at once, the second is refused in a later Response. Both must
    // lead to the same report.
    for (const QString failing : {"CreateSession", "BindShortcuts"}) {
        desktop.fails = failing;
        QStringList presses;
        QList<HotKeysMissing> reports;
        const HotKeys hotKeys(keysThatNote(presses), [&](HotKeysMissing why) { reports.append(why); });
        ASSERT_TRUE(waitUntil([&] { return !reports.isEmpty(); })) << failing;
        // Gives a second report the time to arrive, which the check below would then find.
        settle();
        EXPECT_THAT(reports, ElementsAre(HotKeysMissing::desktop)) << failing;
    }
}

TEST(HotKeysOnX11, RunOncePerPressWhileAnotherProgramHasTheKeyboard)
{
    const PrivateDisplay display({640, 480});
    Service otherProgram;
    otherProgram.launch("xev", {"-event", "keyboard"});
    // Waits until the window is there and active. Otherwise the first keys could be typed before
    // any program has the keyboard.
    runTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "Event Tester", "windowactivate", "--sync"});
    QStringList presses;
    const HotKeys hotKeys(keysThatNote(presses));

    const auto type = [](const QString& commands) { runTool("xdotool", commands.split(' ')); };
    // Only the last combination counts. The key alone, with Ctrl alone or with Shift as well must
    // not trigger anything.
    type("key a ctrl+a ctrl+alt+shift+a ctrl+alt+space");
    // X11 reports Num Lock and Caps Lock as modifiers, so the keys must work with either or both:
    // "record" with Num Lock, "play" with both, then "play" with Caps Lock alone.
    type("key Num_Lock ctrl+alt+a Caps_Lock ctrl+alt+space Num_Lock ctrl+alt+space Caps_Lock");
    type("keydown ctrl+alt+a sleep 1 keyup ctrl+alt+a"); // Long enough for the key to repeat.
    type("key ctrl+alt+Left");

    ASSERT_TRUE(waitUntil([&] { return presses.contains("back"); }));
    // One "play" from the first line, three presses with the locks, one "record" despite the
    // repeating key, then "back".
    EXPECT_THAT(presses, ElementsAre("play", "record", "play", "play", "record", "back"));
}

TEST(HotKeysOnX11, ACombinationThatIsTakenIsSkipped)
{
    const PrivateDisplay display({640, 480});
    QStringList theirs;
    QStringList ours;
    QStringList reports;
    // Takes Ctrl+Alt+Space only. It comes first, so the other two find that combination gone.
    const HotKeys first(keysThatNote(theirs).first(1));
    // Loses "play" but gets the rest, which is not worth a report.
    const HotKeys second(keysThatNote(ours), [&](HotKeysMissing) { reports.append("second"); });
    // All that it asks for is taken.
    const HotKeys third(keysThatNote(ours).first(1), [&](HotKeysMissing why) {
        reports.append(why == HotKeysMissing::taken ? "third, taken" : "third");
    });

    runTool("xdotool", {"key", "ctrl+alt+space", "ctrl+alt+a"});

    ASSERT_TRUE(waitUntil([&] { return !theirs.isEmpty() && !ours.isEmpty() && !reports.isEmpty(); }));
    // The space went to the first owner, so "play" must be absent here.
    EXPECT_THAT(ours, ElementsAre("record"));
    EXPECT_THAT(reports, ElementsAre("third, taken"));
}

} // namespace
} // namespace velisto
