#pragma once

#include "core/Segment.h"
#include "platform/desktop/FileKind.h"

namespace velisto {

class PrompterModel;

/// Scripts into and out of files that the user chooses. Failures show in the model's `message`. What would change the
/// script does nothing while the model is busy.
namespace DocumentActions {

inline const QList<FileKind> textTypes{FileKind::plainText, FileKind::richText, FileKind::json, FileKind::markdown};

/// Asks for a file and imports it.
void importText(PrompterModel& model);

/// Times a text and makes it the project's script, or a draft in the editor when no project is open. A script file is
/// attached as it is.
void importText(PrompterModel& model, const QString& file);

void exportText(PrompterModel& model);

/// Asks where, and commits `sections` there. Whether a file was written.
bool saveAs(PrompterModel& model, const Script& sections);

/// For scripts that belong to no project. It is made if it can be.
QString defaultFolder();

} // namespace DocumentActions

/// Asks for a script file and attaches it.
void openFilePanel(PrompterModel& model);

} // namespace velisto
