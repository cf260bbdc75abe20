#pragma once

class QWidget;

namespace velisto {

class PrompterModel;

/// The first file that is dropped on `window` is opened. While the model is busy, drops are refused.
void openDroppedFiles(QWidget& window, PrompterModel& model);

} // namespace velisto
