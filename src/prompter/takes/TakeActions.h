#pragma once

#include <QUuid>

class QMenu;

namespace velisto {

class PrompterModel;

namespace TakeActions {

enum class Deleting { notOffered, offered };

/// Adds the entries for one take to `menu`: none if the take is not in the book.
void addTo(QMenu& menu, PrompterModel& model, const QUuid& id, Deleting deleting = Deleting::notOffered);

} // namespace TakeActions

} // namespace velisto
