/*
 * Walks the accessibility trees of the programs on a bus, level by level, and turns their nodes
 * into a flat, sorted list. An element is a snapshot: it keeps the bus name and path of its node,
 * by which the acting methods address it later, when the node may be gone. Failed calls count as
 * empty answers, so a vanished node drops out without ending the walk. The object also answers as
 * the accessibility service, with the address of the same bus, so that programs register where it
 * reads.
 */
#include "support/ScreenReader.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusPendingReply>

#include <algorithm>
#include <array>

namespace velisto {
namespace {

constexpr auto accessible = "org.a11y.atspi.Accessible";
constexpr auto properties = "org.freedesktop.DBus.Properties";
// The state masks apply to the first 32-bit word that GetState returns; the shift is the number of
// the state.
constexpr uint checkedState = 1U << 4U;
constexpr uint enabledState = 1U << 8U;
constexpr uint focusedState = 1U << 12U;
constexpr uint showingState = 1U << 25U;
constexpr uint screenCoordinates = 0;
constexpr uint labelForRelation = 1;
constexpr uint labelledByRelation = 2;
/// The roles of menus and their entries.
constexpr std::array<uint, 5> menuRoles{8, 33, 35, 41, 45};

// Paths repeat between programs, so only the bus name and the path together identify a node.
struct Node {
    QString program;
    QString path;
    std::optional<QString> window; ///< The name of the window that it is in; none for a window.
    bool inMenu = false;
};

/// The questions about one node. All of a level are asked at once, since a busy program takes a frame to answer.
struct Inquiry {
    // Reading a value from a pending reply blocks until the answer or the timeout has come. After
    // an error it is a default value, such as an empty name or an empty list.
    Node node;
    QDBusPendingReply<QList<uint>> states;
    QDBusPendingReply<uint> kind; ///< The role by its number.
    QDBusPendingReply<QDBusVariant> name;
    QDBusPendingReply<QDBusVariant> description;
    QDBusPendingReply<QRect> extents;
    QDBusPendingReply<QString> role;
    QDBusPendingCall relations;
    QDBusPendingCall children;
};

QDBusPendingCall ask(const QDBusConnection& bus, const Node& node, const QString& interface, const QString& method,
                     const QVariantList& arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(node.program, node.path, interface, method);
    call.setArguments(arguments);
    // A program does not answer for an element that it has just dropped, and the bus would wait 25 s for it.
    constexpr int patience = 2000;
    return bus.asyncCall(call, patience);
}

Inquiry inquire(const QDBusConnection& bus, const Node& node)
{
    // Eight calls go out here without waiting for an answer. Their order has to match the fields
    // of `Inquiry`.
    return {node,
            ask(bus, node, accessible, "GetState"),
            ask(bus, node, accessible, "GetRole"),
            ask(bus, node, properties, "Get", {accessible, "Name"}),
            ask(bus, node, properties, "Get", {accessible, "Description"}),
            ask(bus, node, "org.a11y.atspi.Component", "GetExtents", {screenCoordinates}),
            ask(bus, node, accessible, "GetRoleName"),
            ask(bus, node, accessible, "GetRelationSet"),
            ask(bus, node, accessible, "GetChildren")};
}

QList<Node> nodesIn(const QDBusArgument& list)
{
    QList<Node> nodes;
    // Reading moves a position inside the argument, even though it is const. That lets `relatedIn`
    // hand over an argument in mid-structure and read on behind the nested list.
    list.beginArray();
    while (!list.atEnd()) {
        QString program;
        QDBusObjectPath path;
        list.beginStructure();
        list >> program >> path;
        list.endStructure();
        nodes.append({program, path.path(), {}});
    }
    list.endArray();
    return nodes;
}

/// The first argument of the answer. Empty if the node has gone meanwhile.
QDBusArgument answerOf(QDBusPendingReply<> answer)
{
    answer.waitForFinished();
    // An empty argument is not of ArrayType, which is what callers check before they read.
    return answer.isError() ? QDBusArgument() : answer.reply().arguments().value(0).value<QDBusArgument>();
}

QList<Node> childrenIn(const QDBusPendingReply<>& answer)
{
    const QDBusArgument list = answerOf(answer);
    return list.currentType() == QDBusArgument::ArrayType ? nodesIn(list) : QList<Node>();
}

/// The nodes that stand in this relation to the node.
QList<Node> relatedIn(const QDBusPendingReply<>& answer, uint relation)
{
    const QDBusArgument set = answerOf(answer);
    if (set.currentType() != QDBusArgument::ArrayType)
        return {};
    QList<Node> related;
    set.beginArray();
    while (!set.atEnd()) {
        uint kind = 0;
        set.beginStructure();
        set >> kind;
        // The targets are read even for a relation that is not wanted, since the position must
        // reach the end of the structure. Asked for relation 2, a set of (1, [a]) and (2, [b])
        // gives [b].
        const QList<Node> targets = nodesIn(set);
        set.endStructure();
        if (kind == relation)
            related += targets;
    }
    set.endArray();
    return related;
}

QString keyOf(const Node& node)
{
    // `read` builds the same key from an element's `program` and `path`, so the two have to stay
    // alike.
    return node.program + node.path;
}

QList<Node> windowsOn(const QDBusConnection& bus)
{
    QList<Node> windows;
    for (const QString& peer : bus.interface()->registeredServiceNames().value()) {
        // Unique names begin with a colon. Taking the well-known names too would list a program
        // twice, and the reader leaves itself out. A peer without an accessibility root answers
        // with an error and adds no windows.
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
    // The object comes before the name, so a program that reacts to the name finds something that
    // answers.
    m_bus.registerVirtualObject("/org/a11y/bus", this);
    m_bus.registerService("org.a11y.Bus");
}

ScreenReader::~ScreenReader()
{
    // Qt keeps connections by name. Without this, a later reader for the same address would get
    // the old connection back.
    QDBusConnection::disconnectFromBus(m_bus.name());
}

QList<ScreenReader::Element> ScreenReader::read(bool hidden) const
{
    QList<Element> elements;
    QHash<QString, QString> names;
    QHash<QString, Node> titles;
    for (QList<Node> level = windowsOn(m_bus); !level.isEmpty();) {
        std::vector<Inquiry> inquiries;
        // All questions of the level are sent before the loop below reads the first answer; in a
        // single loop, each node would wait for the one before. `exchange` empties `level` for the
        // children.
        for (const Node& node : std::exchange(level, {}))
            inquiries.push_back(inquire(m_bus, node));
        for (const Inquiry& inquiry : inquiries) {
            const uint states = inquiry.states.value().value(0);
            const bool shown = (states & showingState) != 0;
            const bool isMenu = std::ranges::count(menuRoles, inquiry.kind.value()) > 0;
            // Skipping a node skips everything below it. With `hidden`, menus and their direct
            // children are followed all the same, which reaches the entries of closed menus.
            if (!shown && !(hidden && (isMenu || inquiry.node.inMenu)))
                continue;
            const QString name = inquiry.name.value().variant().toString();
            // Only windows come without a window name and use their own; their descendants inherit
            // it.
            const QString window = inquiry.node.window.value_or(name);
            const Element element{.name = name,
                                  .description = inquiry.description.value().variant().toString(),
                                  .place = inquiry.extents.value(),
                                  .enabled = (states & enabledState) != 0,
                                  .checked = (states & checkedState) != 0,
                                  .focused = (states & focusedState) != 0,
                                  .shown = shown,
                                  .role = inquiry.role.value(),
                                  .isTitle = !relatedIn(inquiry.relations, labelForRelation).isEmpty(),
                                  .window = window,
                                  .program = inquiry.node.program,
                                  .path = inquiry.node.path};
            // Names are kept even for nodes that do not become elements, as a label may be one of
            // them.
            names.insert(keyOf(inquiry.node), element.name);
            const QList<Node> labels = relatedIn(inquiry.relations, labelledByRelation);
            if (!labels.isEmpty())
                titles.insert(keyOf(inquiry.node), labels.first());
            // A drop-down without entries has only its title.
            if ((!element.name.isEmpty() || !labels.isEmpty()) && (!element.place.isEmpty() || !shown))
                elements.append(element);
            for (Node child : childrenIn(inquiry.children)) {
                child.window = window;
                child.inMenu = isMenu;
                level.append(child);
            }
        }
    }
    // Titles are filled in after the walk because a label may be visited later than the control it
    // names.
    for (Element& element : elements) {
        if (const auto label = titles.constFind(element.program + element.path); label != titles.cend())
            element.title = names.value(keyOf(*label));
    }
    // Shown elements come first, then the smaller top edge: one shown at 900 precedes a hidden one
    // at 10. Equal ones keep the order of the walk.
    std::ranges::stable_sort(elements, {},
                             [](const Element& element) { return std::pair(!element.shown, element.place.top()); });
    return elements;
}

void ScreenReader::act(const Element& element) const
{
    // Action 0 is the element's first. The call waits for the answer but does not report a
    // failure.
    ask(m_bus, {element.program, element.path, {}}, "org.a11y.atspi.Action", "DoAction", {0}).waitForFinished();
}

bool ScreenReader::act(const Element& element, const QString& action) const
{
    const Node node{element.program, element.path, {}};
    const QDBusArgument actions = answerOf(ask(m_bus, node, "org.a11y.atspi.Action", "GetActions"));
    // Anything but an array means that the element offers no actions or has gone.
    if (actions.currentType() != QDBusArgument::ArrayType)
        return false;
    int index = 0;
    int found = -1;
    actions.beginArray();
    while (!actions.atEnd()) {
        QString name;
        QString description;
        QString keys;
        actions.beginStructure();
        actions >> name >> description >> keys;
        actions.endStructure();
        // DoAction takes a position, not a name, hence the counting. Of several actions with the
        // same name, the first is used.
        if (name == action && found < 0)
            found = index;
        ++index;
    }
    actions.endArray();
    if (found < 0)
        return false;
    QDBusPendingReply<bool> done = ask(m_bus, node, "org.a11y.atspi.Action", "DoAction", {found});
    return done.value();
}

bool ScreenReader::setValue(const Element& element, double value) const
{
    // Set expects its value wrapped in a D-Bus variant; a bare number would not fit the method's
    // signature.
    QDBusPendingReply<> done = ask(m_bus, {element.program, element.path, {}}, properties, "Set",
                                   {"org.a11y.atspi.Value", "CurrentValue", QVariant::fromValue(QDBusVariant(value))});
    done.waitForFinished();
    return !done.isError();
}

bool ScreenReader::write(const Element& element, const QString& text) const
{
    // As a screen reader does, it writes only into what offers to be written into.
    const Node node{element.program, element.path, {}};
    QDBusPendingReply<QStringList> offered = ask(m_bus, node, accessible, "GetInterfaces");
    // After a failed call the list is empty, so an element that has gone is refused here too.
    if (!offered.value().contains("org.a11y.atspi.EditableText"))
        return false;
    QDBusPendingReply<bool> done = ask(m_bus, node, "org.a11y.atspi.EditableText", "SetTextContents", {text});
    done.waitForFinished();
    return !done.isError() && done.value();
}

bool ScreenReader::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    // False tells Qt that the call was not handled, and the caller then gets an error.
    return message.member() == "GetAddress" && connection.send(message.createReply(m_address));
}

} // namespace velisto
