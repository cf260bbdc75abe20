#pragma once

#include "base/OwnFolders.h"
#include "recording/DraftRecord.h"
#include "recording/Take.h"

#include <stop_token>
#include <vector>

/// What a killed program leaves of the takes that it was recording. May be called on any thread.
namespace velisto::TakeFile {

/// A take file made of a draft that was left behind, and its take: rate, first audio and record, with the sections
/// spoken again in its run. Its samples are silence, but for the first sound of the take in each section spoken
/// again, which is what tells whether it covers that section.
struct Recovered {
    QString file;
    Take take;
    SpokenAgain spokenAgain;
    /// Why the file does not carry the record of the take, where it could not be written.
    std::optional<Error> recordMissing;
};

/// Whether `folder` holds something that `recover` looks at. Cheap enough for any thread.
bool hasDrafts(const QString& folder);

/// Makes take files of the drafts in `folder` that nobody holds, in the order of their names, and removes drafts that
/// hold no sound. Failures leave a draft as it is, and so does a stop; so are drafts that are not files of the
/// folder's own, and drafts whose record is damaged, which are not read any further.
std::vector<Recovered> recover(const OwnFolders& own, const QString& folder, const std::stop_token& stop = {});

} // namespace velisto::TakeFile
