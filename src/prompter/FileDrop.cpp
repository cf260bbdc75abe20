#include "prompter/FileDrop.h"

#include "model/PrompterModel.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace velisto {
namespace {

class FileDrop : public QObject {
public:
    FileDrop(QWidget& window, PrompterModel& model)
        : QObject(&window)
        , m_model(model)
    {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::DragEnter && event->type() != QEvent::Drop)
            return false;
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = drop->mimeData()->urls().value(0).toLocalFile();
        // Never a move, after which the sender would delete the file.
        drop->setDropAction(Qt::CopyAction);
        drop->setAccepted(!path.isEmpty() && !m_model.busy());
        if (drop->isAccepted() && event->type() == QEvent::Drop)
            open(path);
        return true;
    }

private:
    /// Later, because opening may show a panel, and the sender waits until the drop is over.
    void open(const QString& path)
    {
        QMetaObject::invokeMethod(
            this, [this, path] { m_model.openAny(path); }, Qt::QueuedConnection);
    }

    PrompterModel& m_model;
};

} // namespace

void openDroppedFiles(QWidget& window, PrompterModel& model)
{
    window.setAcceptDrops(true);
    window.installEventFilter(new FileDrop(window, model));
}

} // namespace velisto
