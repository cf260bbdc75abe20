/*
 * Sets the application's look and language through Qt's global settings. A scheme is turned into a
 * palette, which goes to the application and the tooltips, or in its dark form to one tree of
 * widgets.
 */
#include "widgets/Theme.h"

#include "widgets/Style.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QToolTip>
#include <QTranslator>

namespace velisto {
namespace {

QPalette paletteFor(Scheme scheme)
{
    QPalette palette;
    const auto set = [&](std::initializer_list<QPalette::ColorRole> roles, Tone tone) {
        for (const QPalette::ColorRole role : roles)
            palette.setColor(role, tone.in(scheme));
    };
    set({QPalette::Window, QPalette::AlternateBase}, Palette::surface);
    set({QPalette::Base}, Palette::field);
    set({QPalette::Button, QPalette::Light, QPalette::Midlight}, Palette::control);
    set({QPalette::Mid, QPalette::Dark, QPalette::Shadow, QPalette::PlaceholderText}, Palette::disabled);
    set({QPalette::ToolTipBase}, Palette::popup);
    set({QPalette::Highlight, QPalette::Link, QPalette::LinkVisited}, Palette::accent);
    set({QPalette::HighlightedText, QPalette::BrightText}, Palette::onRecord);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText}) {
        palette.setColor(role, Palette::text.in(scheme));
        // Has to follow the line above, which sets the colour for all groups, the disabled one
        // included.
        palette.setColor(QPalette::Disabled, role, Palette::disabled.in(scheme));
    }
    return palette;
}

void speakGerman()
{
    const QLocale german(QLocale::German, QLocale::Germany);
    QLocale::setDefault(german);
    // Installing does not take ownership, so the application object is the parent. If loading
    // fails, Qt's texts stay untranslated while the default locale is German all the same.
    auto* translator = new QTranslator(qApp);
    if (translator->load(german, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

} // namespace

void installTheme()
{
    QApplication::setStyle(new Style);
    QApplication::setFont(Typo::body());
    QToolTip::setFont(Typo::callout());
    setScheme(Scheme::light);
    speakGerman();
}

void setScheme(Scheme scheme)
{
    const QPalette palette = paletteFor(scheme);
    QApplication::setPalette(palette);
    QToolTip::setPalette(palette);
}

MotionPreference& motionPreference()
{
    static MotionPreference preference;
    return preference;
}

void useStageScheme(QWidget* root)
{
    QPalette palette = paletteFor(Scheme::dark);
    // Colours set on a widget go before the application's, so a later `setScheme` leaves these
    // roles alone under `root`.
    palette.setColor(QPalette::Window, Stage::background);
    root->setPalette(palette);
}

} // namespace velisto
