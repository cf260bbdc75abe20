#pragma once

#include "base/Job.h"
#include "base/Setting.h"
#include "music/ElevenLabsMusic.h"
#include "music/MusicModel.h"

namespace velisto {

class PrompterModel;

/// What the next piece of music is to be like, and who makes it. It outlives the sheet in which it is edited.
class MusicBrief : public Observable {
public:
    explicit MusicBrief(SettingsStore& store);

    Setting<QString> prompt;
    Setting<MusicProvider> provider;
    Setting<MusicModel> choice; ///< At fal.
    Setting<QString> customEndpoint;
    Setting<ElevenLabsMusic::Model> elevenModel;

    Property<bool> suggesting{this};
    Property<QString> suggestError{this};

    /// There is a description and a model.
    bool isComplete() const;

    /// All that is spoken in the film, by the mode.
    static QString spokenText(const PrompterModel& model);

    /// Has the language model write `prompt`, unless the user changes that meanwhile.
    void suggest(const PrompterModel& model);

private:
    Job m_suggestion;
};

} // namespace velisto
