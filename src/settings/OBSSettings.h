#pragma once

#include "widgets/Form.h"

namespace velisto {

class Button;
class Picker;
class PrompterModel;
class TextField;

/// The connection to OBS, and the media source that serves as the film.
class OBSSettings : public Form {
public:
    explicit OBSSettings(PrompterModel& model);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addConnection();
    void addFilm();
    void connectToOBS();
    void refresh();

    PrompterModel& m_model;
    TextField* m_password;
    Button* m_connect;
    Button* m_disconnect;
    IconLabel* m_status;
    IconLabel* m_keyringFailure;
    Picker* m_source;
    Button* m_reread;
};

} // namespace velisto
