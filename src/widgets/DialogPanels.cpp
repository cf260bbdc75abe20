/*
 * Puts the application's questions to the user in modal dialogs over the prompter window and hands
 * everything else to the desktop. The four choosers differ in their purpose alone and meet in
 * `choose()`, which also remembers the folder of the last answer for the next panel. Both
 * `choose()` and `confirm()` note the focused widget before they open a dialog and give the
 * keyboard back to it afterwards.
 */
#include "widgets/DialogPanels.h"

#include "base/Paths.h"
#include "platform/desktop/OtherPrograms.h"
#include "widgets/AlertBox.h"
#include "widgets/WindowFront.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPointer>

namespace velisto {

std::optional<QString> DialogPanels::chooseFile(const PanelRequest& request)
{
    return choose(FilePanel::Purpose::file, request);
}

std::optional<QString> DialogPanels::chooseFileOrFolder(const PanelRequest& request)
{
    return choose(FilePanel::Purpose::fileOrFolder, request);
}

std::optional<QString> DialogPanels::chooseFolder(const PanelRequest& request)
{
    return choose(FilePanel::Purpose::folder, request);
}

std::optional<QString> DialogPanels::chooseTarget(const PanelRequest& request)
{
    return choose(FilePanel::Purpose::target, request);
}

std::optional<QString> DialogPanels::choose(FilePanel::Purpose purpose, PanelRequest request)
{
    // An empty start folder, or one that has since been deleted, falls back to the last one used.
    if (!QFileInfo(request.startFolder).isDir())
        request.startFolder = m_lastFolder;
    // Qt would give the keyboard to the panel's parent, which may not be the window that asked.
    const QPointer<QWidget> asking = QApplication::focusWidget();
    // The panel is a temporary and is gone at the end of this statement, before the keyboard is
    // handed back. `asking` turns null if its widget is destroyed in the meantime.
    std::optional<QString> answer = FilePanel(purpose, request, WindowFront::prompterWindow()).ask();
    WindowFront::giveKeyboardBack(asking);
    if (answer)
        m_lastFolder = folderOf(*answer);
    return answer;
}

bool DialogPanels::confirm(const Alert& alert)
{
    const QPointer<QWidget> asking = QApplication::focusWidget();
    const bool confirmed = runAlert(alert, WindowFront::prompterWindow());
    WindowFront::giveKeyboardBack(asking);
    return confirmed;
}

void DialogPanels::reveal(const QString& path)
{
    OtherPrograms::reveal(path);
}

void DialogPanels::openFolder(const QString& path)
{
    // `fromLocalFile` keeps characters such as # and ? as part of the path, where parsing the text
    // as a URL would cut it there.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void DialogPanels::openSoundSettings()
{
    if (!OtherPrograms::openSoundSettings()) {
        // A mere notice: with one button there is nothing to decide, so the result is dropped.
        confirm({"Keine Toneinstellungen gefunden",
                 "Öffne sie über das Menü deiner Arbeitsumgebung oder installiere „pavucontrol“.",
                 {"OK"}});
    }
}

void DialogPanels::openWebAddress(const QUrl& address)
{
    QDesktopServices::openUrl(address);
}

} // namespace velisto
