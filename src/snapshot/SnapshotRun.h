#pragma once

#include <functional>

class QMainWindow;
class QWidget;

namespace velisto {

class PrompterModel;

namespace Snapshot {

/// Photographs the selected pages and the settings in light and dark, and lists the menus, all into `folder()`.
/// Every file is named on standard output once it is written, every failure on standard error.
/// Returns the program's exit code.
int run(PrompterModel& model, QMainWindow& mainWindow, const std::function<QWidget&()>& openSettings);

} // namespace Snapshot

} // namespace velisto
