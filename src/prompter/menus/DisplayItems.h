#pragma once

class QMenu;

namespace velisto {

class PrompterModel;

/// The display settings, as the menu bar and the toolbar both offer them. Only the menu bar's have `shortcuts`.
namespace DisplayItems {

void addTo(QMenu* menu, PrompterModel& model, bool shortcuts);
void addTimelineTo(QMenu* menu, PrompterModel& model, bool shortcuts);

} // namespace DisplayItems

} // namespace velisto
