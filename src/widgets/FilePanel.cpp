/*
 * Adapts Qt's own file dialog to four purposes and returns one path or nothing. The constructor
 * sets modes and labels first and then rearranges the dialog's inner widgets, which it finds by
 * type or object name. From then on `accept()` decides whether a choice is an answer, a target to
 * be checked by `acceptTarget()`, or something for Qt to handle. Answers end in `answer()`, which
 * stores the path for `ask()` and closes the dialog.
 */
#include "widgets/FilePanel.h"

#include "base/Paths.h"
#include "widgets/AlertBox.h"
#include "widgets/Label.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTreeView>

namespace velisto {

namespace {

constexpr QSize panelSize(780, 540);
constexpr int placesWidth = 160;
constexpr int nameColumn = 0;
constexpr int typeColumn = 2;

// Makes a single filter of all kinds, so that their files show together. Titles A and B with the
// extensions x and y give "A, B (*.x *.y)".
QString nameFilter(const QList<FileKind>& kinds)
{
    QStringList titles;
    QStringList patterns;
    for (const FileKind kind : kinds) {
        titles.append(titleOf(kind));
        for (const QString& extension : extensionsOf(kind))
            patterns.append("*." + extension);
    }
    return titles.join(", ") + " (" + patterns.join(' ') + ")";
}

QList<QUrl> usualPlaces()
{
    // The bare scheme is Qt's entry for the whole computer.
    QList<QUrl> places{QUrl("file:")};
    for (const auto place :
         {QStandardPaths::HomeLocation, QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation,
          QStandardPaths::DownloadLocation, QStandardPaths::MoviesLocation, QStandardPaths::MusicLocation}) {
        // `writableLocation` may name a folder that does not exist, or none at all. Such places
        // are left out.
        if (const QString path = QStandardPaths::writableLocation(place); QFileInfo(path).isDir())
            places.append(QUrl::fromLocalFile(path));
    }
    return places;
}

} // namespace

FilePanel::FilePanel(Purpose purpose, const PanelRequest& request, QWidget* parent)
    : QFileDialog(parent)
    , m_purpose(purpose)
    , m_kinds(request.kinds)
{
    const bool saves = purpose == Purpose::target;
    // A target without kinds is itself a folder, so files are of no use in the list.
    const bool foldersOnly = purpose == Purpose::folder || (saves && m_kinds.isEmpty());
    // The native dialog has to be off before anything below: `layout()` and `findChild()` reach
    // into widgets that exist only in Qt's own dialog.
    setOptions(DontUseNativeDialog | HideNameFilterDetails);
    setOption(ShowDirsOnly, foldersOnly);
    setAcceptMode(saves ? AcceptSave : AcceptOpen);
    // `AnyFile` admits a name that does not exist yet. `accept()` relies on `ExistingFile`
    // standing for the two purposes that open a file.
    setFileMode(saves ? AnyFile : foldersOnly ? Directory : ExistingFile);
    setSidebarUrls(usualPlaces() + sidebarUrls());
    layout()->setContentsMargins(Space::l, Space::m, Space::l, Space::l);
    if (m_kinds.isEmpty())
        hideKinds();
    else
        setNameFilter(nameFilter(m_kinds));
    if (foldersOnly)
        setLabelText(FileName, "Ordner:");

    const QString verb = saves ? "Speichern" : "Öffnen";
    setWindowTitle(request.title.isEmpty() ? verb : request.title);
    setLabelText(Accept, request.confirmButton.isEmpty() ? verb : request.confirmButton);
    setLabelText(Reject, "Abbrechen");
    // The folder comes before the name, so that a bare proposed name is selected inside it.
    setDirectory(request.startFolder);
    selectFile(request.proposedName);
    if (!request.message.isEmpty())
        addMessage(request.message);
    if (purpose == Purpose::fileOrFolder)
        addCurrentFolderButton();
    tidyFileList();
    moveButtonsBelow();
    resize(panelSize);
}

// The object names are internal to Qt. Where one is not found, that part simply stays visible.
void FilePanel::hideKinds()
{
    for (const char* name : {"fileTypeLabel", "fileTypeCombo"}) {
        if (auto* part = findChild<QWidget*>(name))
            part->hide();
    }
}

/// Qt's own widths cut off the names of the places and the dates.
void FilePanel::tidyFileList()
{
    auto* splitter = findChild<QSplitter*>();
    auto* places = findChild<QListView*>("sidebar");
    auto* files = findChild<QTreeView*>("treeView");
    // All three are needed. If one cannot be found, Qt's own widths stay.
    if (!splitter || !places || !files)
        return;
    // 160 for the places leaves 620 of the 780 for the files.
    splitter->setSizes({placesWidth, panelSize.width() - placesWidth});
    places->setIconSize({defaultIconSize, defaultIconSize});
    QHeaderView* columns = files->header();
    columns->setStretchLastSection(false);
    // This call sets every column, so the exception for the names must follow it. The names then
    // take whatever width the other columns leave.
    columns->setSectionResizeMode(QHeaderView::ResizeToContents);
    columns->setSectionResizeMode(nameColumn, QHeaderView::Stretch);
    columns->hideSection(typeColumn);
}

void FilePanel::moveButtonsBelow()
{
    auto* grid = qobject_cast<QGridLayout*>(layout());
    auto* buttons = findChild<QDialogButtonBox*>();
    if (!grid || !buttons)
        return;
    buttons->setOrientation(Qt::Horizontal);
    // Adding the box again takes it out of its old cell. `rowCount()` is one past the last row, so
    // it gets a new row across all columns.
    grid->addWidget(buttons, grid->rowCount(), 0, 1, grid->columnCount());
    // The grip would share the bottom corner with the buttons.
    setSizeGripEnabled(false);
}

std::optional<QString> FilePanel::ask()
{
    // `m_answer` is set by `answer()` alone, so cancelling yields nothing.
    return exec() == Accepted ? m_answer : std::nullopt;
}

void FilePanel::addMessage(const QString& message)
{
    auto* label = new Label(message, {.fit = Fit::wrap});
    // The one place in the dialog's grid that lies above everything else.
    label->setContentsMargins(Space::l, Space::l, Space::l, 0);
    layout()->setMenuBar(label);
}

void FilePanel::addCurrentFolderButton()
{
    if (auto* buttons = findChild<QDialogButtonBox*>()) {
        QPushButton* button = buttons->addButton("Diesen Ordner öffnen", QDialogButtonBox::ActionRole);
        // As an automatic default it could take the Return key from the button that confirms.
        button->setAutoDefault(false);
        // Answers with the folder being shown, whatever is selected in it.
        connect(button, &QPushButton::clicked, this, [this] { answer(directory().absolutePath()); });
    }
}

void FilePanel::accept()
{
    // Without a selection the path is empty, which is neither a folder nor an existing file.
    const QString path = selectedFiles().value(0);
    const QFileInfo chosen(path);
    // A folder that does not count as an answer is entered instead. For a target with kinds that
    // is every folder; without kinds, only a typed one is taken.
    const bool takesFolder = m_purpose == Purpose::fileOrFolder || m_purpose == Purpose::folder
                             || (m_purpose == Purpose::target && m_kinds.isEmpty() && isTyped(path));
    if (chosen.isDir() ? takesFolder : chosen.exists() && fileMode() == ExistingFile)
        answer(path);
    else if (!chosen.isDir() && m_purpose == Purpose::target)
        acceptTarget(path);
    else
        QFileDialog::accept(); // Enters the folder, or says what is missing.
}

/// The name field names it, as against a folder that was clicked in order to enter it.
bool FilePanel::isTyped(const QString& path) const
{
    // Compares last parts only: "Alben/Neu" in the field matches a path ending in "Neu". With a
    // slash at the end the last part is empty, so the folder is entered.
    const auto* field = findChild<QLineEdit*>("fileNameEdit");
    return field && field->text().section('/', -1) == fileNameOf(standardized(path));
}

void FilePanel::acceptTarget(QString path)
{
    if (!m_kinds.isEmpty()) {
        // The first kind decides, and its extension is added, not exchanged: if that is "x", a
        // name "a.b" of another kind becomes "a.b.x". The kind needs at least one extension.
        if (!isOfKind(path, m_kinds.first()))
            path += '.' + extensionsOf(m_kinds.first()).first();
        const Alert replace{.message = "„" + fileNameOf(path) + "“ ersetzen?",
                            .detail =
                                "In diesem Ordner gibt es schon eine Datei mit diesem Namen. Ihr Inhalt geht verloren.",
                            .buttons = {"Ersetzen", "Abbrechen"},
                            .destructive = true};
        // Asked after the extension is added, so that the question is about the file that will
        // really be written. Declining returns without closing, and another name can be chosen.
        if (QFileInfo::exists(path) && !runAlert(replace, this))
            return;
    }
    answer(path);
}

void FilePanel::answer(const QString& path)
{
    // Stored first, because `done()` ends the `exec()` that `ask()` waits in. Calling `accept()`
    // here would run the checks again.
    m_answer = standardized(path);
    done(Accepted);
}

} // namespace velisto
