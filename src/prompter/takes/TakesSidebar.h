#pragma once

#include <QUuid>
#include <QWidget>

class QBoxLayout;

namespace velisto {

class EmptyState;
class Label;
class PrompterModel;
class TakeList;
class TextArea;

/// The column beside the stage: the list of free takes, the text of the selected one, and what can be done with all.
class TakesSidebar : public QWidget {
    Q_OBJECT

public:
    explicit TakesSidebar(PrompterModel& model);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeEditor();
    QWidget* makeFooter();
    QWidget* makeMoreButton();
    void refresh();
    void arrangeFooter();

    PrompterModel& m_model;
    EmptyState* m_placeholder;
    TakeList* m_list;
    TextArea* m_text;
    Label* m_count;
    QBoxLayout* m_footerLayout = nullptr;
    QWidget* m_editor;
    QWidget* m_footer;
    QUuid m_edited; ///< The take whose text is in the field.
};

} // namespace velisto
