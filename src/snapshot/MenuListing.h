#pragma once

#include <QString>

class QMenuBar;

namespace velisto::Snapshot {

/// One line for each item, indented by its depth: the title, the keys and the item's name, with tabs between.
QString menuListing(const QMenuBar& bar);

} // namespace velisto::Snapshot
