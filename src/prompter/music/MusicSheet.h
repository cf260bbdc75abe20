#pragma once

#include "music/MusicModel.h"

#include <QDialog>
#include <QMap>

namespace velisto {

class Button;
class Form;
class FormSection;
class KeyEntry;
class MusicBrief;
class PrompterModel;

/// Prepares one generation of music, and asks for the service's key if there is none. It follows the desktop's
/// appearance although it is opened from the dark stage. Where the screen is too low for it, its choices scroll.
class MusicSheet : public QDialog {
public:
    /// Modal over `window`; it deletes itself when it is closed.
    static void present(PrompterModel& model, QWidget* window);

    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// Escape ends the typing in a field first, and only then closes the sheet.
    void keyPressEvent(QKeyEvent* event) override;

private:
    MusicSheet(PrompterModel& model, QWidget* window);

    void addDescription();
    void addService();
    void addKeys(Form* form);
    void refresh();
    void fitHeight();

    PrompterModel& m_model;
    MusicBrief& m_brief;
    Form* m_form;
    QWidget* m_buttons = nullptr;
    FormSection* m_choices;
    Button* m_create;

    struct KeySection {
        FormSection* section = nullptr;
        KeyEntry* entry = nullptr;
    };
    QMap<MusicProvider, KeySection> m_keys;
};

} // namespace velisto
