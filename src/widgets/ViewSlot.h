#pragma once

#include <QWidget>

namespace velisto {

/// Is filled by one view at a time. A view is made when its turn comes and destroyed when its turn is over, so it
/// starts afresh each time. The slot is hidden while it is empty.
class ViewSlot : public QWidget {
    Q_OBJECT

public:
    ViewSlot();

    /// Does nothing while a `View` is shown.
    template <typename View, typename... Arguments>
    void present(Arguments&&... arguments)
    {
        if (!dynamic_cast<View*>(m_view))
            replace(new View(std::forward<Arguments>(arguments)...));
    }

    template <typename View, typename... Arguments>
    void presentIf(bool condition, Arguments&&... arguments)
    {
        if (condition)
            present<View>(std::forward<Arguments>(arguments)...);
        else
            replace(nullptr);
    }

private:
    void replace(QWidget* view);

    QWidget* m_view = nullptr;
};

} // namespace velisto
