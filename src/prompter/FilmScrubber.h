#pragma once

#include "model/PrompterModel.h"

#include <QWidget>

namespace velisto {

/// The film time and the film's length, and a slider that seeks while it is dragged.
class FilmScrubber : public QWidget {
    Q_OBJECT

public:
    explicit FilmScrubber(PrompterModel& model);
};

} // namespace velisto
