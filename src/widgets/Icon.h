#pragma once

#include "widgets/Design.h"

#include <QIcon>

class QPainter;

namespace velisto {

enum class Icon {
    arrowDown,
    arrowLeft,
    arrowRight,
    arrowUp,
    camera,
    check,
    chevronDown,
    chevronRight,
    chevronUp,
    circle,
    clock,
    close,
    cloud,
    computer,
    done,
    file,
    film,
    films,
    folder,
    fullScreen,
    grid,
    headphones,
    info,
    list,
    lock,
    locked,
    microphone,
    microphoneOff,
    microphoneOn,
    more,
    newFolder,
    pause,
    paused,
    pencil,
    person,
    play,
    plus,
    pointerLeft,
    pointerRight,
    problem,
    record,
    recording,
    refresh,
    repeat,
    rewind,
    script,
    setEnd,
    setStart,
    settings,
    sidebar,
    skipBack,
    skipForward,
    soundOff,
    soundOn,
    sparkles,
    speaking,
    stop,
    stopRecording,
    textSize,
    tick,
    trash,
    warning,
    waveform,
};

inline constexpr int defaultIconSize = 16;

/// Draws `icon` as large as fits into the middle of `box`, on whole device pixels.
void paintIcon(QPainter& painter, Icon icon, const QRectF& box, const QColor& color);

/// For Qt's own widgets. It follows the application's scheme and is sharp at any size.
QIcon themedIcon(Icon icon, Tone tone = Palette::text);

} // namespace velisto
