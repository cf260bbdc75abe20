#pragma once

#include "prompter/lektorat/DraftEditor.h"
#include "widgets/Shapes.h"

class QProgressBar;

namespace velisto {

class Button;
class IconLabel;
class Label;
class LazyList;
class PrompterModel;
struct LektoratSession;

/// The speaker's desk for one run of the Lektorat. It fills the main window while a session is open, and
/// plain keys are not commands as long as it lives.
class LektoratView : public Surface {
    Q_OBJECT

public:
    explicit LektoratView(PrompterModel& model);
    ~LektoratView() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeFooter();

    void refresh();
    void showProvider(const LektoratSession& session);
    void showStatus(const LektoratSession& session);
    void showFooter(const LektoratSession& session);

    PrompterModel& m_model;
    LektoratDraft* m_draft;

    Label* m_source = nullptr;
    IconLabel* m_provider = nullptr;
    Label* m_privacy = nullptr;
    QProgressBar* m_progress = nullptr;
    Label* m_status = nullptr;
    Button* m_cancel = nullptr;
    Label* m_error = nullptr;
    LazyList* m_list;
    Button* m_close = nullptr;
    Button* m_acceptAll = nullptr;
    Button* m_writeBack = nullptr;
};

} // namespace velisto
