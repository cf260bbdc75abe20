#pragma once

#include "base/Files.h"
#include "base/Result.h"
#include "recording/Take.h"
#include "recording/TakeCoverage.h"
#include "recording/TakeDraft.h"
#include "recording/TakeRecord.h"
#include "recording/TakeRecovery.h"

/// Getting a take onto the disk. May be called on any thread.
namespace velisto::TakeFile {

/// Makes the folder and tries whether it accepts a file. The error is a whole notice.
Result<void> prepareFolder(const OwnFolders& own, const QString& folder);

struct Outcome {
    QString file;    ///< Empty if no folder took the take.
    QString failure; ///< The notice, if it is not in the folder that it was meant for.
};

/// Writes the take as "`name`.wav", with a number if that is taken. When `folder` fails, `refuge` gets it,
/// and failing that (both may lie on one full disk) a new temporary folder.
///
/// The file is a plain mono WAV file. After its sound it carries the record of `Take::recorded` in a chunk of its own,
/// which other programs pass over.
Outcome save(const OwnFolders& own, const Take& take, const QString& name, const QString& folder,
             const QString& refuge);

} // namespace velisto::TakeFile
