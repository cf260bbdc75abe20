/*
 * Assembles the main window: the toolbar on top, the video and stage beside the take list, and the
 * bars below. A change of the model runs refresh(), which passes through the parts and fills or
 * empties their slots according to the model's state. Closing goes through a chain of checks, of
 * which each can keep the window open. The window also takes the keyboard and mouse input that its
 * children leave over, for moving the focus and for dragging the window by its background.
 */
#include "prompter/PrompterView.h"

#include "base/Numbers.h"
#include "core/Snapshot.h"
#include "platform/desktop/WindowHints.h"
#include "prompter/FileDrop.h"
#include "prompter/PrompterToolbar.h"
#include "prompter/TimelineBar.h"
#include "prompter/editor/EditorView.h"
#include "prompter/lektorat/LektoratView.h"
#include "prompter/listen/ListenStage.h"
#include "prompter/recording/MicrophoneDeniedBar.h"
#include "prompter/recording/RecordingOverlay.h"
#include "prompter/stage/FreeStageView.h"
#include "prompter/stage/ReadingStage.h"
#include "prompter/stage/StageNote.h"
#include "prompter/takes/TakesSidebar.h"
#include "prompter/video/StageSplit.h"
#include "prompter/video/StageVideo.h"
#include "widgets/AccessibleContent.h"
#include "widgets/Layouts.h"
#include "widgets/PlainText.h"
#include "widgets/Theme.h"
#include "widgets/ViewSlot.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSplitter>
#include <QWindow>

namespace velisto {
namespace {

/// The divider that sets the width of the take list, as a screen reader meets it.
class TakeListDivider : public QSplitterHandle, public AccessibleContent {
public:
    TakeListDivider(Qt::Orientation orientation, QSplitter* splitter)
        : QSplitterHandle(orientation, splitter)
    {
        setAccessibleName("Breite der Takeliste");
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Separator; }
};

class InspectorSplitter : public QSplitter {
protected:
    // QSplitter calls this itself when a widget is added, so a subclass is needed to supply
    // another kind of handle.
    QSplitterHandle* createHandle() override { return new TakeListDivider(orientation(), this); }
};

constexpr QSize firstSize(760, 420);
constexpr QSize smallestSize(520, 260);
constexpr int narrowestTakeList = 240;
constexpr int widestTakeList = 480;
constexpr int narrowestStage = 270;
/// Keeps a window with a nonsensical stored opacity from vanishing.
constexpr double faintest = 0.2;
/// Where and how large the window was when it was last closed.
constexpr auto geometryKey = "windowGeometry";

} // namespace

PrompterView::PrompterView(PrompterModel& model)
    : m_model(model)
    , m_toolbar(new PrompterToolbar(model))
    , m_stage(new ViewSlot)
    , m_overlay(new ViewSlot)
    , m_notice(new StageNote(StageNote::Kind::notice))
    , m_message(new IconLabel(Icon::warning, {}, {.font = Typo::callout(), .tone = Palette::warning, .fit = Fit::wrap}))
    , m_microphoneBar(new ViewSlot)
    , m_timeline(new ViewSlot)
    , m_takes(new ViewSlot)
{
    setObjectName("prompter");
    setWindowRole("prompter");
    setMinimumSize(smallestSize);
    resize(firstSize);
    // This follows resize(), because restoreGeometry() returns false on data it cannot read and
    // then leaves the first size in place. The Base64 text is what closeEvent() stored.
    restoreGeometry(QByteArray::fromBase64(model.store.read<QString>(geometryKey).toLatin1()));
    // A click on the background ends the typing in a text field, and no control has the focus at first.
    setFocusPolicy(Qt::ClickFocus);
    setFocus();
    setAttribute(Qt::WA_AlwaysShowToolTips); // It often floats beside the program that has the keyboard.
    // The bars run below the take list too: beside it, the smallest window would leave them too little room.
    QWidget* middle = makeInspector(makeStageSplit());
    setCentralWidget(boxed(column({m_toolbar, growing(middle), m_microphoneBar, m_timeline}, 0)));
    openDroppedFiles(*this, model);
    observe({&model}, this, [this] { refresh(); });
}

QWidget* PrompterView::makeStageSplit()
{
    // The overlay covers the stage and would otherwise take the clicks meant for the controls
    // beneath it.
    m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_messageBar = new Surface(column({padded(row({m_message}), Space::l, Space::s), new Hairline}, 0), Stage::panel);
    useStageScheme(m_messageBar);
    QWidget* stageArea = boxed(column({m_messageBar, growing(layers({m_stage, m_overlay, m_notice}))}, 0));
    m_split = new StageSplit(new StageVideo(m_model), stageArea);
    return m_split;
}

QWidget* PrompterView::makeInspector(QWidget* content)
{
    // The limits fit the smallest window: 270 for the stage, 1 for the divider and 240 for the
    // list make 511, within its width of 520. Raising one of them means checking this sum again.
    content->setMinimumWidth(narrowestStage);
    m_takes->setMinimumWidth(narrowestTakeList);
    m_takes->setMaximumWidth(widestTakeList);
    m_inspector = new InspectorSplitter;
    m_inspector->setHandleWidth(1);
    // Without this a drag to the edge could fold a side away to nothing in spite of its minimum
    // width.
    m_inspector->setChildrenCollapsible(false);
    m_inspector->addWidget(content);
    m_inspector->addWidget(m_takes);
    // Extra width goes to the stage, so the take list keeps its width when the window grows.
    m_inspector->setStretchFactor(0, 1);
    // QSplitter does not emit this signal for setSizes(), so the width that refreshInspector()
    // sets is not written back to the model.
    connect(m_inspector, &QSplitter::splitterMoved, this, [this] { m_model.takesWidth = m_takes->width(); });
    return m_inspector;
}

void PrompterView::refresh()
{
    m_split->setAspect(showsStageVideo() ? std::optional(m_model.videoAspect()) : std::nullopt);
    m_timeline->presentIf<TimelineBar>(m_model.showBar() && m_model.hasContent() && !m_model.lektorat(), m_model);
    refreshInspector();
    refreshStage();
    refreshRecorder();
    refreshWindow();
}

void PrompterView::refreshStage()
{
    // The first match wins, so the order sets the precedence: editing hides the Lektorat, that
    // hides listening, and listening hides the stage of the mode. Listening in the free mode
    // therefore shows the ListenStage.
    if (m_model.editing())
        m_stage->present<EditorView>(m_model);
    else if (m_model.lektorat())
        m_stage->present<LektoratView>(m_model);
    else if (m_model.listening())
        m_stage->present<ListenStage>(m_model);
    else if (m_model.mode() == PrompterMode::frei)
        m_stage->present<FreeStageView>(m_model);
    else
        m_stage->present<ReadingStage>(m_model);

    // The two dark stages show the message themselves. Elsewhere a floating one would cover controls.
    m_message->setText(m_model.message());
    m_messageBar->setVisible((m_model.editing() || m_model.listening()) && !m_model.message().isEmpty());
}

void PrompterView::refreshRecorder()
{
    const Recorder& recorder = m_model.recorder;
    // While the model is busy the overlay, the notice and the microphone bar are withheld,
    // whatever the recorder reports.
    const bool onStage = !m_model.busy();
    m_overlay->presentIf<RecordingOverlay>(onStage && !recorder.isOff(), recorder);
    // With the recorder on, the notice moves up by the height of the overlay's chip and a small
    // gap, so that the two do not lie on each other.
    m_notice->setLift(recorder.isOff() ? 0 : RecordingOverlay::chipHeight + Space::xs);
    m_notice->showText(onStage ? recorder.notice() : QString());
    m_microphoneBar->presentIf<MicrophoneDeniedBar>(onStage && (recorder.micDenied() || recorder.micSilent()), m_model);
}

void PrompterView::refreshInspector()
{
    // The width is set only at the moment the list appears; after that the divider decides.
    // isHidden() is asked because isVisible() would be false for every child until the window
    // itself is on screen.
    const bool wasHidden = m_takes->isHidden();
    m_takes->presentIf<TakesSidebar>(m_model.showTakes() && !m_model.busy(), m_model);
    if (wasHidden && !m_takes->isHidden()) {
        // A stored width outside the limits is pulled in. In a window 760 wide, a stored 600
        // becomes 480, which leaves 760 − 480 − 1 = 279 for the stage.
        const int list = rounded<int>(clamped(m_model.takesWidth(), narrowestTakeList, widestTakeList));
        m_inspector->setSizes({width() - list - m_inspector->handleWidth(), list});
    }
}

void PrompterView::refreshWindow()
{
    setPlainWindowTitle(this, m_model.windowTitle());
    // A busy window is fully opaque. Otherwise the model's value counts, but one of 0.05 is raised
    // to 0.2.
    if (windowsCanBeTranslucent())
        setWindowOpacity(m_model.busy() ? 1 : clamped(m_model.opacity(), faintest, 1));
    // Before the first show there may be no native window, and windowHandle() is then null. That
    // is why showEvent() queues another call of this method.
    if (windowHandle() && windowsCanFloat())
        setFloating(*windowHandle(), m_model.floating());
}

bool PrompterView::showsStageVideo() const
{
    // Listening brings the video up even when it is not switched on for the stage, but not while
    // editing. The Lektorat hides it in either case.
    const bool wanted = m_model.videoInStage() || (m_model.listening() && !m_model.editing());
    return wanted && !m_model.lektorat() && (m_model.hasVideo() || Snapshot::stageVideo);
}

void PrompterView::closeEvent(QCloseEvent* event)
{
    // Closing quits: a take that is still being written is waited for with the window open.
    if (!m_model.readyToQuit([this] { close(); })) {
        // The function handed over above calls close(), which comes back through this method from
        // the top, so the checks below still take place then.
        event->ignore();
        return;
    }
    // An open editor first asks about what has not been saved.
    if (auto* editor = findChild<EditorView*>(); editor && m_model.editing())
        editor->draft().discard();
    // If the model is still editing after discard(), the window stays open, and the takes are
    // neither saved nor asked about yet.
    event->setAccepted(!m_model.editing() && canLoseUnsavedBook());
    if (!event->isAccepted())
        return;
    // The geometry is stored only once the close is certain. It is binary data, and Base64 turns
    // it into plain ASCII that can be kept as a string.
    m_model.store.write(geometryKey, QString::fromLatin1(saveGeometry().toBase64()));
    emit closed();
}

bool PrompterView::canLoseUnsavedBook()
{
    // An empty text means that the book was saved, and then the question is not asked at all.
    const QString failure = m_model.saveBookBeforeQuitting();
    return failure.isEmpty()
           || m_model.platform.panels.confirm(
               {.message = "Die Takes sind nicht gesichert.",
                .detail =
                    "„takes.json“ ließ sich auch jetzt nicht speichern: " + failure
                    + " Was du seit dem letzten Speichern an den Takes geändert hast, geht beim Beenden verloren.",
                .buttons = {"Trotzdem beenden", "Nicht beenden"},
                .destructive = true});
}

void PrompterView::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The window reaches the screen only after this event.
    QMetaObject::invokeMethod(this, &PrompterView::refreshWindow, Qt::QueuedConnection);
}

void PrompterView::mousePressEvent(QMouseEvent* event)
{
    // A press arrives here only when the child under the pointer has not accepted it, so a drag
    // that starts on a working control does not move the window. Another button clears an earlier
    // grab.
    m_grabbedAt = event->button() == Qt::LeftButton ? std::optional(event->position()) : std::nullopt;
}

void PrompterView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        setFocus();
    else
        QMainWindow::keyPressEvent(event);
}

bool PrompterView::focusNextPrevChild(bool next)
{
    // Qt's chain holds widgets in the order in which they joined the window, so a stage made later, as on a change of
    // mode, would come after the bars below it. Within each part the chain holds.
    QList<QWidget*> stops;
    // The parts are listed from top to bottom, and the whole chain is walked once for each,
    // picking out the widgets inside that part.
    for (const QWidget* part : {m_toolbar, static_cast<QWidget*>(m_split), static_cast<QWidget*>(m_takes),
                                static_cast<QWidget*>(m_microphoneBar), static_cast<QWidget*>(m_timeline)}) {
        // The focus chain is a ring, so the walk ends when it is back at the window.
        for (QWidget* widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain()) {
            // A widget with a focus proxy hands the keyboard on to another one, which would then
            // count as two stops.
            const bool stop = (widget->focusPolicy() & Qt::TabFocus) != 0 && widget->isEnabled()
                              && widget->isVisibleTo(this) && !widget->focusProxy();
            if (stop && part->isAncestorOf(widget))
                stops.append(widget);
        }
    }
    if (stops.isEmpty())
        return false;
    const auto count = stops.size();
    const qsizetype at = stops.indexOf(focusWidget());
    // With five stops, Tab on the last gives (4 + 1) % 5 = 0 and Shift+Tab on the first gives (0 +
    // 4) % 5 = 4. Adding count − 1 instead of subtracting 1 keeps the remainder from going
    // negative. If the focus is on none of the stops, Tab starts at the first and Shift+Tab at the
    // last.
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    // The reason matters to the fields: a QLineEdit, for one, selects its text when Tab brings the
    // focus.
    stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void PrompterView::mouseMoveEvent(QMouseEvent* event)
{
    // A move without the left button means that its release went elsewhere, so the old grab no
    // longer counts.
    if (!event->buttons().testFlag(Qt::LeftButton))
        m_grabbedAt.reset();
    // The distance is the sum of both directions: 6 across and 4 down count as 10. Smaller
    // movements remain a click.
    if (m_grabbedAt && (event->position() - *m_grabbedAt).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared first, so that one press starts at most one move; from here on the window system
        // guides the drag.
        m_grabbedAt.reset();
        windowHandle()->startSystemMove();
    }
}

} // namespace velisto
