#pragma once

#include <QSet>
#include <QStringList>
#include <QUuid>

#include <optional>

/// The switches of the screenshot mode. Code that would store a setting, read a key, call a service on its own or
/// start background work asks `Snapshot::folder()` first and leaves that out while it is set.
namespace velisto::Snapshot {

/// Reads the switches from the command line, once at start and before any thread runs.
void configure(const QStringList& arguments);

/// Where the images go. Set exactly when the screenshot mode is on.
const std::optional<QString>& folder();

/// The pages to produce; not set means all.
const std::optional<QSet<QString>>& only();

/// The free take whose row looks as if the pointer were over it. Main thread only.
inline std::optional<QUuid> hoverTake;

/// The video panel is shown although there is no film. Main thread only.
inline bool stageVideo = false;

} // namespace velisto::Snapshot
