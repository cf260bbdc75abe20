#pragma once

#include "platform/desktop/Panels.h"

#include <QFileDialog>

namespace velisto {

/// Qt's file dialog with a message above it. Typing a path and pressing Return answers it.
class FilePanel : public QFileDialog {
public:
    enum class Purpose { file, fileOrFolder, folder, target };

    FilePanel(Purpose purpose, const PanelRequest& request, QWidget* parent);

    /// Runs modally. Nothing when it is cancelled.
    std::optional<QString> ask();

    void accept() override;

private:
    void hideKinds();
    void tidyFileList();
    void moveButtonsBelow();
    void addMessage(const QString& message);
    void addCurrentFolderButton();
    bool isTyped(const QString& path) const;
    void acceptTarget(QString path);
    void answer(const QString& path);

    Purpose m_purpose;
    QList<FileKind> m_kinds;
    std::optional<QString> m_answer;
};

} // namespace velisto
