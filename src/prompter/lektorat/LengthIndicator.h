#pragma once

#include <QWidget>

namespace velisto {

class Dot;
class Label;

/// How a text fits its time window: a coloured dot and "132/140 Zeichen, passt".
class LengthIndicator : public QWidget {
    Q_OBJECT

public:
    LengthIndicator();

    void measure(const QString& text, int budget);

private:
    Dot* m_dot;
    Label* m_label;
};

} // namespace velisto
