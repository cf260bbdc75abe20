#pragma once

#include "widgets/AccessibleContent.h"

#include <QWidget>

class QScrollArea;

namespace velisto {

class PrompterModel;

/// The settings window. Every control writes its setting at once, and the window is as high as the tab on show, as far
/// as the screen has room; a taller tab scrolls. It never reaches below the screen: where the program can move it, it
/// moves up as it grows; where it cannot, it appears as high as its tallest tab and never grows beyond that.
/// Ctrl+Page Down and Ctrl+Tab turn to the next tab, Ctrl+Page Up and Ctrl+Shift+Tab to the one before.
class SettingsView : public QWidget, public AccessibleContent {
public:
    explicit SettingsView(PrompterModel& model, QWidget* parent = nullptr);

    QAccessible::Role accessibleRole() const override { return QAccessible::Dialog; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void turnTab(int step);
    /// The height that tabs may take here, below the tab bar.
    int room() const;
    void keepOnScreen();

    PrompterModel& m_model;
    QWidget* m_header;
    QList<QScrollArea*> m_tabs; ///< In the order of `SettingsTab`.
    /// Where windows cannot be moved: the height of the tab when the window appeared, which the desktop has made room
    /// for. None between showing the window and its first picture.
    std::optional<int> m_placedHeight;
};

} // namespace velisto
