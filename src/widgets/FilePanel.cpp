#include "widgets/FilePanel.h"

#include "base/Paths.h"
#include "widgets/AlertBox.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

namespace velisto {

namespace {

constexpr QSize panelSize(780, 500);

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
    QList<QUrl> places{QUrl("file:")};
    for (const auto place :
         {QStandardPaths::HomeLocation, QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation,
          QStandardPaths::DownloadLocation, QStandardPaths::MoviesLocation, QStandardPaths::MusicLocation}) {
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
    const bool foldersOnly = purpose == Purpose::folder || (saves && m_kinds.isEmpty());
    setOptions(DontUseNativeDialog | HideNameFilterDetails);
    setOption(ShowDirsOnly, foldersOnly);
    setAcceptMode(saves ? AcceptSave : AcceptOpen);
    setFileMode(saves ? AnyFile : foldersOnly ? Directory : ExistingFile);
    setSidebarUrls(usualPlaces() + sidebarUrls());
    if (!m_kinds.isEmpty())
        setNameFilter(nameFilter(m_kinds));
    if (foldersOnly)
        setLabelText(FileName, "Ordner:");

    const QString verb = saves ? "Speichern" : "Öffnen";
    setWindowTitle(request.title.isEmpty() ? verb : request.title);
    setLabelText(Accept, request.confirmButton.isEmpty() ? verb : request.confirmButton);
    setLabelText(Reject, "Abbrechen");
    setDirectory(request.startFolder);
    selectFile(request.proposedName);
    if (!request.message.isEmpty())
        addMessage(request.message);
    if (purpose == Purpose::fileOrFolder)
        addCurrentFolderButton();
    resize(panelSize);
}

std::optional<QString> FilePanel::ask()
{
    return exec() == Accepted ? m_answer : std::nullopt;
}

void FilePanel::addMessage(const QString& message)
{
    auto* label = new QLabel(message, this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // The one place in the dialog's grid that lies above everything else.
    const QMargins margins = layout()->contentsMargins();
    label->setContentsMargins(margins.left(), margins.top(), margins.right(), 0);
    layout()->setMenuBar(label);
}

void FilePanel::addCurrentFolderButton()
{
    if (auto* buttons = findChild<QDialogButtonBox*>()) {
        QPushButton* button = buttons->addButton("Diesen Ordner öffnen", QDialogButtonBox::ActionRole);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this] { answer(directory().absolutePath()); });
    }
}

void FilePanel::accept()
{
    const QString path = selectedFiles().value(0);
    const QFileInfo chosen(path);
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
    const auto* field = findChild<QLineEdit*>("fileNameEdit");
    return field && field->text().section('/', -1) == fileNameOf(standardized(path));
}

void FilePanel::acceptTarget(QString path)
{
    if (!m_kinds.isEmpty()) {
        if (!isOfKind(path, m_kinds.first()))
            path += '.' + extensionsOf(m_kinds.first()).first();
        const Alert replace{.message = "„" + fileNameOf(path) + "“ ersetzen?",
                            .detail =
                                "In diesem Ordner gibt es schon eine Datei mit diesem Namen. Ihr Inhalt geht verloren.",
                            .buttons = {"Ersetzen", "Abbrechen"},
                            .destructive = true};
        if (QFileInfo::exists(path) && !runAlert(replace, this))
            return;
    }
    answer(path);
}

void FilePanel::answer(const QString& path)
{
    m_answer = standardized(path);
    done(Accepted);
}

} // namespace velisto
