/*
 * Lays out the controls for the music and ties them to the model in a circle. A choice or a
 * committed slider is saved into the bed through `m_fassung`, and whenever that model changes,
 * `refresh` writes its values back into the controls. The bar therefore holds no settings of its
 * own. New music comes from the sheet or from a file of the user's.
 */
#include "prompter/music/MusicBar.h"

#include "model/DisplayChoices.h"
#include "model/PrompterModel.h"
#include "prompter/music/MusicSheet.h"
#include "widgets/Button.h"
#include "widgets/FoldingRow.h"
#include "widgets/Label.h"
#include "widgets/Layouts.h"
#include "widgets/Picker.h"
#include "widgets/PlainText.h"
#include "widgets/Shapes.h"
#include "widgets/Slider.h"

namespace velisto {

namespace {

// The slider for pauses ends here and not at 0, so it cannot silence the music; choosing "Keine"
// does that.
constexpr double lowestVolume = 0.1;
// The slider for speech runs from 0, which is off, up to this share.
constexpr double highestShareUnderSpeech = 0.6;
constexpr int widestPicker = 320;
constexpr int sliderWidth = 120;
constexpr int narrowestSlider = 72; ///< In a narrow window the file's name gives way first.

/// The caption names the control for a screen reader too.
QLayout* captioned(const QString& caption, QWidget* control)
{
    auto* label = new Label(caption, {.font = Typo::caption(), .tone = Palette::secondary});
    label->setBuddy(control);
    return row({label, control});
}

} // namespace

MusicBar::MusicBar(PrompterModel& model)
    : m_model(model)
    , m_fassung(model.fassung)
    , m_file(new Picker("Musik"))
    , m_volume(new Slider("Lautstärke der Musik in Pausen", lowestVolume, 1))
    , m_under(new Slider("Lautstärke der Musik unter der Stimme", 0, highestShareUnderSpeech))
    , m_spinner(new Spinner)
    , m_cancel(new Button("Abbrechen", {}, [this] { m_fassung.cancelMusic(); }))
    , m_generate(new Button("Musik erzeugen …", {.help = "Instrumentalmusik bei fal erzeugen, so lang wie der Film"},
                            [this] { MusicSheet::present(m_model, window()); }))
    , m_status(new Label({}, {.font = Typo::callout(),
                              .tone = Palette::secondary,
                              .fit = Fit::wrap,
                              .alignment = Qt::AlignRight | Qt::AlignVCenter}))
{
    m_file->setMaximumWidth(widestPicker);
    // Both sliders may shrink from 120 to 72 pixels when the row gets tight.
    for (Slider* slider : {m_volume, m_under}) {
        slider->setMaximumWidth(sliderWidth);
        slider->setMinimumWidth(narrowestSlider);
    }
    setHelp(m_file, "Musik unter der Fassung; unter deiner Stimme wird sie von selbst leiser");
    setHelp(m_volume, "Lautstärke der Musik, wenn niemand spricht");
    // The figure in the help comes from the constant that limits the slider, so the two cannot
    // drift apart.
    setHelp(m_under, "Wie leise die Musik wird, während du sprichst: ganz links aus, "
                         + DisplayChoices::percent(highestShareUnderSpeech) + " ganz rechts");
    // Kept as a local, since `refresh` has nothing to change on it; the layout takes it into the
    // bar.
    auto* import = new Button("Datei wählen …", {.help = "Eigene Musikdatei übernehmen"},
                              [this] { m_fassung.importMusic(m_model); });

    QBoxLayout* choice =
        row({captioned("Musik", m_file), captioned("Pausen", m_volume), captioned("Unter Stimme", m_under), Stretch{}},
            Space::l);
    // The choices and the buttons are the two halves of the folding row. The status has a line to
    // itself below, where long text can wrap.
    setLayout(column({new FoldingRow(choice, row({Stretch{}, m_spinner, m_cancel, m_generate, import})), m_status},
                     Space::xs));

    connectControls();
    observe({&m_fassung}, this, [this] { refresh(); });
}

void MusicBar::connectControls()
{
    // The inner function refers to `name`, so `saveBed` has to run it before it returns.
    connect(m_file, &Picker::chosen, this, [this](const QVariant& name) {
        m_fassung.saveBed([&](MusicBed& bed) { bed.file = name.toString(); }, m_model);
    });
    // Saved when the slider reports a committed value. The bed stores floats, hence the cast.
    connect(m_volume, &Slider::committed, this, [this](double volume) {
        m_fassung.saveBed([=](MusicBed& bed) { bed.volume = static_cast<float>(volume); }, m_model);
    });
    connect(m_under, &Slider::committed, this, [this](double share) {
        m_fassung.saveBed([=](MusicBed& bed) { bed.under = static_cast<float>(share); }, m_model);
    });
}

void MusicBar::refresh()
{
    const MusicBed& bed = m_fassung.bed();
    // "Keine" carries an empty string, the same value that stands for no music in `bed.file`. The
    // divider is added only if files follow it.
    QList<Picker::Entry> entries{{"Keine", QString()}};
    if (!m_fassung.musicFiles().isEmpty())
        entries << Picker::Entry::divider() << Picker::entriesOf(m_fassung.musicFiles());
    m_file->setEntries(entries);
    // Set after the entries, so that the value can be found among them.
    m_file->setValue(bed.file);

    m_volume->setNumber(bed.level());
    m_under->setNumber(bed.shareUnderSpeech());
    // Without a piece the sliders are locked but go on showing the stored levels.
    m_volume->setEnabled(!bed.file.isEmpty());
    m_under->setEnabled(!bed.file.isEmpty());

    // While music is being generated, the spinner and the cancel button take the place of the
    // button that starts it, so no second run can be started from here.
    m_spinner->setVisible(m_fassung.generating());
    m_cancel->setVisible(m_fassung.generating());
    m_generate->setVisible(!m_fassung.generating());
    m_status->showText(m_fassung.musicStatus());
}

} // namespace velisto
