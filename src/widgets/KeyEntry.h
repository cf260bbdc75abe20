#pragma once

#include "base/Observable.h"

#include <functional>

namespace velisto {

class Button;
class FormSection;
class Keychain;
class Label;
class TextField;

/// The rows of a form through which a service's key gets into the keyring. A stored key is never shown, and one that
/// could not be stored stays in its field. It belongs to its section.
class KeyEntry : public Observable {
public:
    struct Wording {
        QString title;
        QString hint;         ///< In the empty field while no key is stored,
        QString storedHint;   ///< and while one is.
        QString confirmation; ///< Beside the buttons after saving; may be empty.
    };

    KeyEntry(FormSection* section, Keychain& keychain, QString account, Wording wording);

    Property<bool> stored{this};
    /// After each change that the keyring took, also a new key in place of a stored one.
    std::function<void()> onSaved;

    /// Asks the keyring, which may ask the user: for when the form is shown, not for a refresh.
    void lookUp();

private:
    void save(const QString& key);
    void refresh();

    Keychain& m_keychain;
    const QString m_account;
    const Wording m_wording;
    TextField* m_key;
    Button* m_save;
    Button* m_delete;
    Label* m_confirmation;
    Label* m_failure;
};

} // namespace velisto
