/*
 * Layers the film picture, a spinner, the head preview and two badges, and positions them without
 * a layout. A change in the observed models runs `refresh`, which picks the player and the visible
 * layers and ends in `place`; a resize or layout request runs `place` alone. All positions there
 * derive from the picture's rectangle, so that is computed first.
 */
#include "prompter/video/StageVideo.h"

#include "base/Numbers.h"
#include "base/Paths.h"
#include "prompter/video/VideoBadges.h"
#include "widgets/Icon.h"
#include "widgets/Painting.h"
#include "widgets/Shapes.h"
#include "widgets/Theme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace velisto {
namespace {

constexpr int padding = Space::s;
/// On a narrower picture the large badges would hide the film.
constexpr int widthForLargeBadges = 400;

class FramedPicture : public FilmPicture {
public:
    explicit FramedPicture(const PrompterModel& model)
        : FilmPicture(Stage::panel)
        , m_model(model)
    {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        FilmPicture::paintEvent(event);
        QPainter painter(this);
        if (!hasPicture() && !m_model.listening()) { // There the spinner takes its place.
            const QSize symbol(Space::xxl, Space::xxl);
            paintIcon(painter, Icon::film, QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, symbol, rect()),
                      Stage::upcoming);
        }
        // Covering the corners is smoother and quicker than clipping each picture.
        QPainterPath corners;
        // The path fills by the odd-even rule: the area that both shapes cover stays unpainted,
        // and only the four corners outside the rounded one are filled.
        corners.addRect(rect());
        corners.addRoundedRect(rect(), Radius::panel, Radius::panel);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(corners, Stage::background);
        // Comes last, so that the border lies over the filled corners.
        paintBox(painter, rect(), Radius::panel, Qt::transparent, Stage::line);
    }

private:
    const PrompterModel& m_model;
};

// The largest centred rectangle of this aspect: a room of 400 by 300 with aspect 2 gives 400 by
// 200. The aspect must be above zero, since the width is divided by it.
QRect fitted(double aspect, const QRect& room)
{
    const double height = std::min<double>(room.height(), room.width() / aspect);
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, {rounded<int>(height * aspect), rounded<int>(height)},
                               room);
}

} // namespace

StageVideo::StageVideo(PrompterModel& model)
    : m_model(model)
    , m_picture(new FramedPicture(model))
    , m_assembling(new Spinner(Space::xxl))
    , m_head(new HeadPreview(model.camera))
    , m_sound(new VideoSoundButton(model))
    , m_time(new FilmTimeBadge(model))
{
    // From the bottom layer to the top one.
    for (QWidget* layer : std::initializer_list<QWidget*>{m_picture, m_assembling, m_head, m_sound, m_time})
        layer->setParent(this);
    useStageScheme(this);
    observe({&model, &model.fassung}, this, [this] { refresh(); });
}

void StageVideo::refresh()
{
    // While listening, the picture belongs to the other player, and the head preview is hidden
    // below.
    m_picture->setPlayer(m_model.listening() ? &m_model.fassung.player : &m_model.player);
    m_assembling->setVisible(m_model.listening() && m_model.fassung.working());
    m_picture->setMirrored(m_model.mirror());
    m_picture->setAccessibleDescription(fileNameOf(m_model.videoURL()));
    m_head->setMirrored(m_model.mirror());
    m_head->setVisible(!m_model.listening());
    place();
}

// An enabled camera with a low head image sends both badges to the upper edge, where they keep
// clear of it.
bool StageVideo::badgesTop() const
{
    return m_model.camera.enabled() && m_model.camera.head().isLow();
}

void StageVideo::place()
{
    const QRect picture = fitted(m_model.videoAspect(), rect() - QMargins(padding, padding, padding, padding));
    m_picture->setGeometry(picture);
    m_assembling->move(picture.center() - m_assembling->rect().center());
    m_head->setGeometry(picture);

    const bool large = picture.width() >= widthForLargeBadges;
    // The fonts must be set before the size hints are read below, since both hints are computed
    // from the font.
    for (QWidget* badge : {m_sound, m_time})
        badge->setFont(large ? Typo::videoClock() : Typo::badge());
    const int margin = large ? padding : Space::xs;
    QRect room = picture - QMargins(margin, margin, margin, margin);
    // Rather than overlap, the badges step out beside a picture that is too narrow for both.
    if (m_sound->sizeHint().width() + margin + m_time->sizeHint().width() > room.width()) {
        // Each side grows by a margin and the width of the badge that lands there. Mirrored, the
        // time is on the left and the sound on the right, hence the swap.
        room.setLeft(picture.left() - margin - (m_model.mirror() ? m_time : m_sound)->sizeHint().width());
        room.setRight(picture.right() + margin + (m_model.mirror() ? m_sound : m_time)->sizeHint().width());
    }
    const Qt::LayoutDirection direction = m_model.mirror() ? Qt::RightToLeft : Qt::LeftToRight;
    const Qt::Alignment edge = badgesTop() ? Qt::AlignTop : Qt::AlignBottom;
    // The direction turns leading into left or right, so the sound button changes sides with the
    // mirroring without a second case.
    m_sound->setGeometry(QStyle::alignedRect(direction, edge | Qt::AlignLeading, m_sound->sizeHint(), room));
    m_time->setGeometry(QStyle::alignedRect(direction, edge | Qt::AlignTrailing, m_time->sizeHint(), room));
}

bool StageVideo::event(QEvent* event)
{
    // With no layout installed, a badge's `updateGeometry` arrives here as a layout request.
    // Without it, a film time that grew longer would keep its old width.
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::event(event);
}

void StageVideo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Stage::background);
    painter.fillRect(0, height() - 1, width(), 1, Stage::line);
}

} // namespace velisto
