/*
 * Allocates, tags and converts FFmpeg frames between sizes, pixel formats and colour matrices.
 * `convertPicture` describes both frames as a `Layout` and looks up a scaler for that pair in a
 * small cache that each thread has for itself. The tags of the target steer the conversion, so
 * `adoptColours` has to run before `convertPicture` to have an effect on the pixels.
 */
#include "platform/media/Pixels.h"

#include "base/Numbers.h"

#include <list>

namespace velisto {

namespace {

constexpr double mostUnevenPixel = 8;
/// Untagged films up to this size are standard definition, and so BT.601.
constexpr QSize standardDefinition{1024, 576};
/// swscale works in blocks and may touch bytes behind the end of a row.
constexpr int rowAlignment = 64;

// An unknown format has no descriptor and counts as not YUV.
bool isYuv(const AVFrame& frame)
{
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    return format && !(format->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL));
}

/// One side of a conversion.
struct Layout {
    // Holds what a scaler is built for, and serves as the cache's key. Row lengths and pointers
    // are left out because each `sws_scale` call gets them. A range that is not stated counts as
    // limited.
    explicit Layout(const AVFrame& frame)
        : size(frame.width, frame.height)
        , format(static_cast<AVPixelFormat>(frame.format))
        , matrix(matrixOf(frame))
        , isFullRange(frame.color_range == AVCOL_RANGE_JPEG)
    {}

    QSize size;
    AVPixelFormat format;
    AVColorSpace matrix;
    bool isFullRange;

    bool operator==(const Layout&) const = default;
};

ScalerHandle makeScaler(const Layout& from, const Layout& to)
{
    ScalerHandle scaler(q_check_ptr(sws_alloc_context()));
    // The ranges must be known before the scaler picks its routines, or it may choose a plain copy.
    for (const auto& [option, value] : std::initializer_list<std::pair<const char*, int>>{
             {"srcw", from.size.width()},
             {"srch", from.size.height()},
             {"src_format", from.format},
             {"src_range", from.isFullRange},
             {"dstw", to.size.width()},
             {"dsth", to.size.height()},
             {"dst_format", to.format},
             {"dst_range", to.isFullRange},
             {"sws_flags", SWS_BILINEAR},
         })
        av_opt_set_int(scaler.get(), option, value, 0);
    if (sws_init_context(scaler.get(), nullptr, nullptr) < 0)
        return nullptr;
    // Contrast and saturation are 16.16 fixed-point numbers, so 65536 is a factor of 1. The 0
    // before them is the brightness.
    constexpr int unchanged = 1 << 16;
    sws_setColorspaceDetails(scaler.get(), sws_getCoefficients(from.matrix), from.isFullRange,
                             sws_getCoefficients(to.matrix), to.isFullRange, 0, unchanged, unchanged);
    return scaler;
}

/// Making a scaler costs more than using it, and a thread repeats the same few conversions for every frame.
SwsContext* scalerFor(const Layout& from, const Layout& to)
{
    struct Entry {
        Layout from;
        Layout to;
        ScalerHandle scaler;
    };
    // The most recently used entry is at the front. A seventh one pushes out the last, so the
    // returned pointer holds only until later calls on this thread evict it. A scaler that could
    // not be made is kept as null, and the same pair then fails without another try.
    constexpr size_t capacity = 6;
    thread_local std::list<Entry> recent;

    const auto known =
        std::ranges::find_if(recent, [&](const Entry& entry) { return entry.from == from && entry.to == to; });
    if (known != recent.end())
        recent.splice(recent.begin(), recent, known);
    else
        recent.push_front({from, to, makeScaler(from, to)});
    if (recent.size() > capacity)
        recent.pop_back();
    return recent.front().scaler.get();
}

} // namespace

// Only the width changes: 720x576 with pixels of 16:15 becomes 768x576. An unknown aspect, stated
// as 0, lies outside the bounds and leaves the size alone, as does anything beyond 1:8 or 8:1.
QSize inSquarePixels(QSize size, AVRational pixelAspect)
{
    const double aspect = av_q2d(pixelAspect);
    if (aspect >= 1 / mostUnevenPixel && aspect <= mostUnevenPixel)
        size.setWidth(std::max(rounded<int>(size.width() * aspect), 1));
    return size;
}

AVColorSpace matrixOf(const AVFrame& frame)
{
    if (!isYuv(frame))
        return AVCOL_SPC_BT709;
    // A YUV frame tagged as RGB contradicts itself and is treated as untagged.
    if (frame.colorspace != AVCOL_SPC_UNSPECIFIED && frame.colorspace != AVCOL_SPC_RGB)
        return frame.colorspace;
    // Both sides must fit: 720x576 gives BT.601, but 1024x768 gives BT.709.
    const bool isSmall = frame.width <= standardDefinition.width() && frame.height <= standardDefinition.height();
    return isSmall ? AVCOL_SPC_SMPTE170M : AVCOL_SPC_BT709;
}

// Null if the buffer cannot be allocated. The pixels are not initialised.
FrameHandle allocatePicture(QSize size, AVPixelFormat format)
{
    FrameHandle frame = makeFrame();
    frame->width = size.width();
    frame->height = size.height();
    frame->format = format;
    // `isYuv` reads the frame's format, which must be set by now.
    frame->color_range = isYuv(*frame) ? AVCOL_RANGE_MPEG : AVCOL_RANGE_JPEG;
    frame->colorspace = AVCOL_SPC_BT709;
    frame->color_primaries = AVCOL_PRI_BT709;
    frame->color_trc = AVCOL_TRC_BT709;
    return av_frame_get_buffer(frame.get(), rowAlignment) < 0 ? nullptr : std::move(frame);
}

// Changes tags only, not pixels or range. An RGB model leaves the target's tags alone. For an
// untagged model the guess of `matrixOf` is written down, so the result no longer depends on the
// target's size.
void adoptColours(AVFrame& frame, const AVFrame& model)
{
    if (!isYuv(model))
        return;
    frame.colorspace = matrixOf(model);
    frame.color_primaries = model.color_primaries;
    frame.color_trc = model.color_trc;
}

// Scales as well if the sizes differ. The target needs its buffer already, and false means that
// its pixels cannot be used.
bool convertPicture(const AVFrame& source, AVFrame& target)
{
    SwsContext* scaler = scalerFor(Layout(source), Layout(target));
    return scaler
           && sws_scale(scaler, source.data, source.linesize, 0, source.height, target.data, target.linesize) >= 0;
}

} // namespace velisto
