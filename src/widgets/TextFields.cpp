/*
 * Two text inputs that tell the user's changes from the program's: `showText` raises `m_showing`
 * while it writes, and the change handlers emit `edited` only while the flag is down. The
 * multi-line field takes its height from its document: a new document size makes the layout ask
 * again for `sizeHint`. After a change of content it also chooses its wrap mode anew.
 */
#include "widgets/TextFields.h"

#include "widgets/Design.h"
#include "widgets/StyleParts.h"
#include "widgets/TextLines.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QtMath>

namespace velisto {
namespace {

constexpr QMargins textMargins{Space::s, 6, Space::s, 6};

} // namespace

TextField::TextField(const QString& title, const QString& placeholder)
{
    setAccessibleName(title);
    setPlaceholderText(placeholder);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_showing)
            emit edited(text);
    });
}

void TextField::showText(const QString& text)
{
    if (text == this->text())
        return;
    // `setText` emits `textChanged` before it returns, so the handler still sees the flag raised.
    // The rollback lowers it on leaving the function.
    const QScopedValueRollback showing(m_showing, true);
    setText(text);
    if (!hasFocus())
        setCursorPosition(0);
}

TextArea::TextArea(const QString& title, int fewestLines, int mostLines, const QString& placeholder)
    : m_fewestLines(fewestLines)
    , m_mostLines(mostLines)
{
    setAccessibleName(title);
    setPlaceholderText(placeholder);
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setFrameShape(QFrame::NoFrame);
    setViewportMargins(textMargins);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(0);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { updateGeometry(); });
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        // Setting the mode lays the whole text out again, so it is set only when the answer has
        // changed.
        if (const QTextOption::WrapMode wrapping = wrapModeFor(document()->toRawText()); wrapping != wordWrapMode())
            setWordWrapMode(wrapping);
    });
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!m_showing)
            emit edited(text());
    });
}

QString TextArea::text() const
{
    // The raw text separates paragraphs and soft line breaks with characters of their own; both
    // become '\n' here, which is what `showText` compares against.
    return document()->toRawText().replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n');
}

void TextArea::showText(const QString& text)
{
    if (text == this->text())
        return;
    const QScopedValueRollback showing(m_showing, true);
    setPlainText(text);
}

QSize TextArea::sizeHint() const
{
    const double line = std::ceil(QFontMetricsF(font()).height());
    const double text = std::clamp(document()->size().height(), line * m_fewestLines, line * m_mostLines);
    return {QTextEdit::sizeHint().width(), qCeil(text) + textMargins.top() + textMargins.bottom()};
}

QSize TextArea::minimumSizeHint() const
{
    return {QTextEdit::minimumSizeHint().width(), sizeHint().height()};
}

bool TextArea::event(QEvent* event)
{
    // Only the field around the text is painted here. The text is drawn on the viewport, whose
    // paint events take another way.
    if (event->type() == QEvent::Paint) {
        QStyleOption option;
        option.initFrom(this);
        QPainter painter(this);
        StyleParts::field(painter, option);
        return true;
    }
    const bool handled = QTextEdit::event(event);
    const bool focusMoved = event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
    // The field's own context menu does not end the typing.
    if (focusMoved && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        update();
        emit focusChanged(event->type() == QEvent::FocusIn);
    }
    return handled;
}

void TextArea::keyPressEvent(QKeyEvent* event)
{
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // With Shift held, Return falls through to the base class and starts a new line.
    if (m_submitsOnReturn && isReturn && !event->modifiers().testFlag(Qt::ShiftModifier))
        emit submitted();
    else if (m_submitsOnReturn && event->key() == Qt::Key_Escape)
        emit cancelled();
    else
        QTextEdit::keyPressEvent(event);
}

} // namespace velisto
