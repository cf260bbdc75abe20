#pragma once

#include <QLineEdit>
#include <QTextEdit>

namespace velisto {

/// One line of text.
class TextField : public QLineEdit {
    Q_OBJECT

public:
    explicit TextField(const QString& title, const QString& placeholder = {});

    /// Leaves cursor and undo steps alone while the text is the same, so it may be called on every refresh.
    void showText(const QString& text);

signals:
    /// By the user: typed, pasted, or written by a screen reader, which sends no `textEdited`.
    void edited(const QString& text);

private:
    bool m_showing = false; ///< The text is being set from outside.
};

/// Plain text in a field that grows with it from `fewestLines` to `mostLines`, and scrolls beyond.
class TextArea : public QTextEdit {
    Q_OBJECT

public:
    TextArea(const QString& title, int fewestLines, int mostLines, const QString& placeholder = {});

    /// Exactly as typed: non-breaking spaces stay.
    QString text() const;
    /// Leaves cursor and undo steps alone while the text is the same, so it may be called on every refresh.
    void showText(const QString& text);

    /// Return then sends `submitted` in place of a new line, and Escape sends `cancelled`.
    void setSubmitsOnReturn(bool submits) { m_submitsOnReturn = submits; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    /// By the user.
    void edited(const QString& text);
    void focusChanged(bool focused);
    void submitted();
    void cancelled();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_fewestLines;
    int m_mostLines;
    bool m_submitsOnReturn = false;
    bool m_showing = false; ///< The text is being set from outside.
};

} // namespace velisto
