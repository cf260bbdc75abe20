/*
 * Draws the recording state over the stage as a frame around its edge and a chip in the lower
 * right corner with symbol, word and level meter. An observer of the recorder and the motion
 * preference refreshes the chip and repaints the frame. Both derive their look from the recorder's
 * current status when they refresh or paint.
 */
#include "prompter/recording/RecordingOverlay.h"

#include "core/Snapshot.h"
#include "prompter/recording/LevelMeter.h"
#include "recording/Recorder.h"
#include "recording/RecordingStatus.h"
#include "widgets/Label.h"
#include "widgets/Layouts.h"
#include "widgets/Theme.h"

#include <QPainter>

namespace velisto {

namespace {

using Kind = RecordingStatus::Kind;

constexpr int meterWidth = 72;
constexpr double blinkOpacity = 0.25;

Icon iconOf(Kind kind)
{
    // The order must match the values of Kind, which serve as the index. A kind beyond the fifth
    // entry makes at() throw instead of reading past the array.
    constexpr std::array icons{Icon::record, Icon::lock, Icon::microphoneOn, Icon::recording, Icon::paused};
    return icons.at(static_cast<size_t>(kind));
}

bool isRecording(const Recorder& recorder)
{
    return RecordingStatus::of(recorder).kind == Kind::recording;
}

} // namespace

class RecordingOverlay::Chip : public QWidget {
public:
    explicit Chip(const Recorder& recorder)
        : m_recorder(recorder)
        , m_symbol(new IconView(Icon::record))
        , m_word(new Label({}, {.font = Typo::badge(), .tone = Palette::onRecord}))
        , m_meter(new LevelMeter(recorder, meterWidth))
    {
        setFixedHeight(chipHeight);
        setLayout(padded(row({m_symbol, m_word, m_meter}), Space::m, 0));
        Motion::blink.applyTo(m_blink);
        m_blink.setStartValue(1.0);
        m_blink.setEndValue(blinkOpacity);
        // The animation draws nothing itself: its value changes drive tintSymbol(), which reads
        // the current value as the symbol's opacity.
        connect(&m_blink, &QVariantAnimation::valueChanged, this, [this] { tintSymbol(); });
    }

    void refresh()
    {
        const RecordingStatus status = RecordingStatus::of(m_recorder);
        setAccessibleName("Tonaufnahme: " + status.word());
        m_symbol->setIcon(iconOf(status.kind));
        m_word->setText(status.word());
        m_meter->setVisible(m_recorder.isOn());

        // Blinking needs an active recording, no wish for reduced motion and no snapshot folder.
        // If one of these fails, the animation stops.
        if (status.kind == Kind::recording && !motionPreference().reduced() && !Snapshot::folder())
            m_blink.start();
        else
            m_blink.stop();
        // After a stop no further value change arrives, so the symbol would keep its last faded
        // opacity without this call.
        tintSymbol();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        constexpr double outline = 1.5;
        // The pen straddles its path, so half its width, 0.75, is taken off at the edges to keep
        // the outline inside the widget.
        constexpr double inset = outline / 2;
        const QColor red = Palette::record.on(this);
        const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen({red, outline});
        painter.setBrush(isRecording(m_recorder) ? red : Stage::scrim);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }

private:
    void tintSymbol()
    {
        // A stopped animation still holds a value, so it counts only while running; otherwise the
        // opacity is 1.
        const bool blinking = m_blink.state() == QAbstractAnimation::Running;
        const Tone tone = isRecording(m_recorder) ? Palette::onRecord : Palette::record;
        m_symbol->setTone(faded(tone.in(Scheme::dark), blinking ? m_blink.currentValue().toDouble() : 1));
    }

    const Recorder& m_recorder;
    IconView* m_symbol;
    Label* m_word;
    LevelMeter* m_meter;
    QVariantAnimation m_blink{this};
};

RecordingOverlay::RecordingOverlay(const Recorder& recorder)
    : m_recorder(recorder)
    , m_chip(new Chip(recorder))
{
    useStageScheme(this);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setLayout(padded(column({Stretch{}, {m_chip, Qt::AlignRight}}), Space::m));
    observe({&recorder, &motionPreference()}, this, [this] {
        m_chip->refresh();
        update();
    });
}

void RecordingOverlay::paintEvent(QPaintEvent*)
{
    constexpr double radius = 4;
    constexpr double dashLength = 8;
    const bool recording = isRecording(m_recorder);
    QPen pen(faded(Palette::record.on(this), recording ? 0.9 : 0.55), recording ? 4 : 2, Qt::SolidLine, Qt::FlatCap);
    // Qt measures dashes in pen widths. With the pen of width 2, 8 / 2 = 4 widths give dashes and
    // gaps of 8 pixels. The flat cap keeps the dashes from growing into the gaps.
    if (!recording)
        pen.setDashPattern({dashLength / pen.widthF(), dashLength / pen.widthF()});

    // The path runs in the middle of the pen. At width 4 it is moved in by 2 and gets radius 4 - 2
    // = 2, so the outer edge keeps radius 4.
    const double inset = pen.widthF() / 2;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
}

} // namespace velisto
