#pragma once

#include "platform/desktop/FileKind.h"

#include <QUrl>

#include <optional>

namespace velisto {

/// What a file panel shows. A field that is left empty takes the panel's usual value.
struct PanelRequest {
    QString title = {};
    QString message = {};
    QString confirmButton = {};
    QString proposedName = {}; ///< Save panels only.
    QString startFolder = {};
    QList<FileKind> kinds = {}; ///< None means every file.

    bool operator==(const PanelRequest&) const = default;
};

struct Alert {
    QString message;
    QString detail;
    QStringList buttons;      ///< The first is the default; the last is also what Escape and closing answer.
    bool destructive = false; ///< The first button loses work, so the last one is the default.
    /// It comes up on its own, not at the user's request: no button is the default, so that a key meant for something
    /// else answers nothing. The user moves to a button first.
    bool unasked = false;

    bool operator==(const Alert&) const = default;
};

/// The questions that the program asks in windows of their own, and the other programs that it sends the user to.
///
/// A question is modal. Afterwards the keyboard is back on the control that asked, in its own window, or else in the
/// prompter window. The event loop runs while it is
/// open, so a caller reads the model's state afresh after the answer. A cancelled panel answers nothing.
class Panels {
public:
    virtual ~Panels() = default;

    virtual std::optional<QString> chooseFile(const PanelRequest& request) = 0;
    virtual std::optional<QString> chooseFileOrFolder(const PanelRequest& request) = 0;
    /// New folders can be made in it.
    virtual std::optional<QString> chooseFolder(const PanelRequest& request) = 0;

    /// The save panel. The answer has an extension of the first kind, and the user has agreed to replace a file that
    /// is there. Without kinds it names a folder, which may exist.
    virtual std::optional<QString> chooseTarget(const PanelRequest& request) = 0;

    /// Whether the first button was chosen.
    virtual bool confirm(const Alert& alert) = 0;

    /// Shows a file or folder selected in the file manager.
    virtual void reveal(const QString& path) = 0;
    /// Shows what is in a folder in the file manager.
    virtual void openFolder(const QString& path) = 0;
    virtual void openSoundSettings() = 0;
    virtual void openWebAddress(const QUrl& address) = 0;
};

} // namespace velisto
