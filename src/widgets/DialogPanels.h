#pragma once

#include "platform/desktop/Panels.h"
#include "widgets/FilePanel.h"

#include <QDir>

namespace velisto {

/// The panels that the user sees: Qt's own dialogs over the prompter window. A desktop's dialogs could show neither
/// the message nor a choice of file or folder.
class DialogPanels : public Panels {
public:
    std::optional<QString> chooseFile(const PanelRequest& request) override;
    std::optional<QString> chooseFileOrFolder(const PanelRequest& request) override;
    std::optional<QString> chooseFolder(const PanelRequest& request) override;
    std::optional<QString> chooseTarget(const PanelRequest& request) override;
    bool confirm(const Alert& alert) override;

    void reveal(const QString& path) override;
    void openFolder(const QString& path) override;
    void openSoundSettings() override;
    void openWebAddress(const QUrl& address) override;

private:
    std::optional<QString> choose(FilePanel::Purpose purpose, PanelRequest request);

    QString m_lastFolder = QDir::homePath(); ///< Where a panel starts unless it is told otherwise.
};

} // namespace velisto
