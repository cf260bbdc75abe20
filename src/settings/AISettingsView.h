#pragma once

#include "widgets/Form.h"

namespace velisto {

class KeyEntry;
class PrompterModel;

/// The language model, the keys of the music services and the Lektorat's style rules.
class AISettingsView : public Form {
public:
    explicit AISettingsView(PrompterModel& model);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addProvider();
    FormSection* addOllama();
    FormSection* addSystemModel();
    FormSection* addClaude();
    void addCheck();
    void addMusicKeys();
    void addStyle();

    PrompterModel& m_model;
    QList<KeyEntry*> m_keys;
};

} // namespace velisto
