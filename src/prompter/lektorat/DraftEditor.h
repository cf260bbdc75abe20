#pragma once

#include "base/Observable.h"

#include <QWidget>

#include <functional>

class QBoxLayout;

namespace velisto {

/// The one text that the user is writing by hand. It belongs to the panel, because cards come and go as they scroll.
class LektoratDraft : public Observable {
public:
    Property<QString> editingID{this}; ///< Of the item that it is for; empty while there is none.
    Property<QString> text{this};
};

/// The field for the draft, with its length and the two ways out.
class DraftEditor : public QWidget {
    Q_OBJECT

public:
    DraftEditor(LektoratDraft& draft, const QString& szene, int budget, std::function<void()> accept);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QBoxLayout* m_bar = nullptr;
};

} // namespace velisto
