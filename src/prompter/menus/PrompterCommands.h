#pragma once

#include <QMenuBar>

namespace velisto {

class PrompterModel;

/// What the menus do with the program's windows, which the application owns.
struct WindowItems {
    std::function<void()> openPrompter;
    std::function<void()> openVideo;
    std::function<void()> openSettings;
    std::function<void()> quit;
};

/// The menu bar. Every item calls one operation of the model or one action, and keeps no state. F10 opens its first
/// menu, Alt and a letter the menu of that mnemonic.
class PrompterCommands : public QMenuBar {
public:
    PrompterCommands(PrompterModel& model, const WindowItems& windows);

private:
    void addFileMenu(const WindowItems& windows);
    void addViewMenu();
    void addPlaybackMenu();
    void addScriptMenu();
    void addWindowMenu(const WindowItems& windows);

    PrompterModel& m_model;
};

} // namespace velisto
