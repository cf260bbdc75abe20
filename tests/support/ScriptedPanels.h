#pragma once

#include "platform/desktop/Panels.h"

#include <functional>

namespace velisto {

/// Records what it is asked and gives prepared answers, in order. Without one, the user cancels.
class ScriptedPanels : public Panels {
public:
    QStringList paths;         ///< The answers to the next file panels.
    QList<bool> confirmations; ///< The answers to the next alerts.

    /// Runs while a panel or alert is open, as the event loop would.
    std::function<void()> whileOpen = [] {};

    QList<PanelRequest> requests;
    QList<Alert> alerts;
    QStringList revealed;
    QStringList openedFolders;
    QList<QUrl> openedAddresses;
    int soundSettingsOpened = 0;

    std::optional<QString> chooseFile(const PanelRequest& request) override { return answer(request); }
    std::optional<QString> chooseFileOrFolder(const PanelRequest& request) override { return answer(request); }
    std::optional<QString> chooseFolder(const PanelRequest& request) override { return answer(request); }
    std::optional<QString> chooseTarget(const PanelRequest& request) override { return answer(request); }

    bool confirm(const Alert& alert) override
    {
        alerts.append(alert);
        whileOpen();
        return !confirmations.isEmpty() && confirmations.takeFirst();
    }

    void reveal(const QString& path) override { revealed.append(path); }
    void openFolder(const QString& path) override { openedFolders.append(path); }
    void openSoundSettings() override { ++soundSettingsOpened; }
    void openWebAddress(const QUrl& address) override { openedAddresses.append(address); }

private:
    std::optional<QString> answer(const PanelRequest& request)
    {
        requests.append(request);
        whileOpen();
        return paths.isEmpty() ? std::nullopt : std::optional(paths.takeFirst());
    }
};

} // namespace velisto
