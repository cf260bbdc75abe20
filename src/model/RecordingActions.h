#pragma once

#include <QString>

namespace velisto {

class PrompterModel;

/// The commands around the files of recordings. They report in the recorder's notice.
namespace RecordingActions {

/// Asks for a take and cuts it into the script's sections.
void cutTake(PrompterModel& model);

void chooseFolder(PrompterModel& model);

/// Where new recordings go; the empty path is the default. What has been recorded stays where it is.
void setFolder(PrompterModel& model, const QString& folder);

/// In the file manager.
void showFolder(PrompterModel& model);

} // namespace RecordingActions

} // namespace velisto
