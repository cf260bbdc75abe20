#pragma once

#include "fassung/HeadTrack.h"
#include "platform/media/Composition.h"
#include "recording/HeadLayout.h"

namespace velisto {

/// A film with the head image over it. It is as long as the film, and has the film's upright size made even and its
/// frame rate made whole; if the film has no picture, the head lies on black, at 1080p and 30 frames a second.
class HeadComposition : public Composition {
public:
    enum class Form {
        overFilm,        ///< With the film's sound.
        withCameraSound, ///< With the sound of the camera movies as well.
        alone,           ///< On a transparent ground, and silent.
    };

    HeadComposition(std::shared_ptr<const Composition> film, HeadTrack track, const HeadLayout& layout,
                    Form form = Form::overFilm);

    MediaInfo info() const override { return m_info; }
    Result<std::unique_ptr<PictureReader>> openPictures() const override;
    Result<std::unique_ptr<SoundReader>> openSound() const override;

private:
    class Pictures;
    class Sound;

    const std::shared_ptr<const Composition> m_film;
    const HeadTrack m_track;
    const HeadLayout m_layout;
    const Form m_form;
    MediaInfo m_info;
};

} // namespace velisto
