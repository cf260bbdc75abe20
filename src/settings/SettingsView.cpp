#include "settings/SettingsView.h"

#include "model/PrompterModel.h"
#include "settings/AISettingsView.h"
#include "settings/GeneralSettings.h"
#include "settings/OBSSettings.h"
#include "settings/RecordingSettings.h"
#include "settings/StageSettings.h"
#include "widgets/Bindings.h"
#include "widgets/ControlKeys.h"
#include "widgets/Shapes.h"

#include <QEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>

namespace velisto {

namespace {

constexpr int windowWidth = 500;
constexpr int highestTab = 640;

} // namespace

SettingsView::SettingsView(PrompterModel& model, QWidget* parent)
    : QWidget(parent, Qt::Dialog)
    , m_model(model)
{
    setObjectName("Settings");
    setWindowTitle("Einstellungen");
    setFocusPolicy(Qt::ClickFocus);
    new QShortcut(Qt::Key_Escape, this, [this] {
        if (!endEditing(*this))
            close();
    });

    auto* tabBar = new SegmentedControl("Einstellungen", {{"Allgemein", Icon::settings},
                                                          {"Bühne", Icon::textSize},
                                                          {"Aufnahme", Icon::microphone},
                                                          {"OBS", Icon::camera},
                                                          {"KI", Icon::sparkles}});
    auto* header = new Surface(padded(row({bound(tabBar, model.settingsTab)}), Space::m), Palette::bar);
    QBoxLayout* page = column({header, new Hairline}, 0);
    page->setSizeConstraint(QLayout::SetFixedSize);
    setLayout(page);

    for (Form* form : std::initializer_list<Form*>{new GeneralSettings(model), new StageSettings(model),
                                                   new RecordingSettings(model), new OBSSettings(model),
                                                   new AISettingsView(model)}) {
        m_tabs.append(scrolling(form));
        page->addWidget(m_tabs.last());
        form->installEventFilter(this);
    }
    observe({&model}, this, [this] { refresh(); });
}

void SettingsView::refresh()
{
    QScrollArea* shown = m_tabs[static_cast<qsizetype>(m_model.settingsTab())];
    for (QScrollArea* tab : std::as_const(m_tabs)) {
        if (tab != shown)
            tab->hide();
    }
    shown->setFixedSize(windowWidth, std::min(highestTab, shown->widget()->layout()->totalHeightForWidth(windowWidth)));
    shown->show();
}

bool SettingsView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        refresh();
    return QWidget::eventFilter(watched, event);
}

void SettingsView::showEvent(QShowEvent* event)
{
    // The window takes the keyboard itself, so that it never opens with a field being edited.
    if (!event->spontaneous())
        setFocus();
}

} // namespace velisto
