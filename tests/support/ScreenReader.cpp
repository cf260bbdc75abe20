#include "support/ScreenReader.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusPendingReply>

#include <algorithm>
#include <array>

namespace velisto {
namespace {

constexpr auto accessible = "org.a11y.atspi.Accessible";
constexpr uint enabledState = 1U << 8U;
constexpr uint showingState = 1U << 25U;
constexpr uint screenCoordinates = 0;
/// The roles of menus and their entries.
constexpr std::array<uint, 5> menuRoles{8, 33, 35, 41, 45};

struct Node {
    QString program;
    QString path;
    std::optional<QString> window; ///< The name of the window that it is in; none for a window.
};

/// The questions about one node. All of a level are asked at once, since a busy program takes a frame to answer.
struct Inquiry {
    QDBusPendingReply<QList<uint>> states;
    QDBusPendingReply<uint> role;
    QDBusPendingReply<QDBusVariant> name;
    QDBusPendingReply<QDBusVariant> description;
    QDBusPendingReply<QRect> extents;
    QDBusPendingCall children;
};

QDBusPendingCall ask(const QDBusConnection& bus, const Node& node, const QString& interface, const QString& method,
                     const QVariantList& arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(node.program, node.path, interface, method);
    call.setArguments(arguments);
    return bus.asyncCall(call);
}

Inquiry inquire(const QDBusConnection& bus, const Node& node)
{
    return {ask(bus, node, accessible, "GetState"),
            ask(bus, node, accessible, "GetRole"),
            ask(bus, node, "org.freedesktop.DBus.Properties", "Get", {accessible, "Name"}),
            ask(bus, node, "org.freedesktop.DBus.Properties", "Get", {accessible, "Description"}),
            ask(bus, node, "org.a11y.atspi.Component", "GetExtents", {screenCoordinates}),
            ask(bus, node, accessible, "GetChildren")};
}

/// None if the parent has gone meanwhile.
QList<Node> childrenIn(QDBusPendingReply<> answer)
{
    answer.waitForFinished();
    if (answer.isError())
        return {};
    QList<Node> children;
    const auto list = answer.reply().arguments().value(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString program;
        QDBusObjectPath path;
        list.beginStructure();
        list >> program >> path;
        list.endStructure();
        children.append({program, path.path(), {}});
    }
    list.endArray();
    return children;
}

QList<Node> windowsOn(const QDBusConnection& bus)
{
    QList<Node> windows;
    for (const QString& peer : bus.interface()->registeredServiceNames().value()) {
        if (peer.startsWith(':') && peer != bus.baseService())
            windows += childrenIn(ask(bus, {peer, "/org/a11y/atspi/accessible/root"}, accessible, "GetChildren"));
    }
    return windows;
}

} // namespace

ScreenReader::ScreenReader(const QString& busAddress)
    : m_address(busAddress)
    , m_bus(QDBusConnection::connectToBus(busAddress, "screen reader on " + busAddress))
{
    m_bus.registerVirtualObject("/org/a11y/bus", this);
    m_bus.registerService("org.a11y.Bus");
}

ScreenReader::~ScreenReader()
{
    QDBusConnection::disconnectFromBus(m_bus.name());
}

QList<ScreenReader::Element> ScreenReader::read(bool hidden) const
{
    QList<Element> elements;
    for (QList<Node> level = windowsOn(m_bus); !level.isEmpty();) {
        std::vector<std::pair<Node, Inquiry>> inquiries;
        for (const Node& node : std::exchange(level, {}))
            inquiries.emplace_back(node, inquire(m_bus, node));
        for (const auto& [node, inquiry] : inquiries) {
            const uint states = inquiry.states.value().value(0);
            const bool shown = (states & showingState) != 0;
            if (!shown && !(hidden && std::ranges::count(menuRoles, inquiry.role.value()) > 0))
                continue;
            const QString name = inquiry.name.value().variant().toString();
            const QString window = node.window.value_or(name);
            const Element element{name,
                                  inquiry.description.value().variant().toString(),
                                  inquiry.extents.value(),
                                  (states & enabledState) != 0,
                                  shown,
                                  window,
                                  node.program,
                                  node.path};
            if (!element.name.isEmpty() && (!element.place.isEmpty() || !shown))
                elements.append(element);
            for (Node child : childrenIn(inquiry.children)) {
                child.window = window;
                level.append(child);
            }
        }
    }
    std::ranges::stable_sort(elements, {},
                             [](const Element& element) { return std::pair(!element.shown, element.place.top()); });
    return elements;
}

void ScreenReader::act(const Element& element) const
{
    ask(m_bus, {element.program, element.path}, "org.a11y.atspi.Action", "DoAction", {0}).waitForFinished();
}

bool ScreenReader::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    return message.member() == "GetAddress" && connection.send(message.createReply(m_address));
}

} // namespace velisto
