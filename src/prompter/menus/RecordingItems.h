#pragma once

class QMenu;

namespace velisto {

class PrompterModel;

/// The menu "Aufnahme".
namespace RecordingItems {

void addTo(QMenu* menu, PrompterModel& model);

} // namespace RecordingItems

} // namespace velisto
