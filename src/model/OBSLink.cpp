#include "model/PrompterModel.h"

namespace velisto {

void PrompterModel::autoConnect()
{
    if (!linkOBS() || !obs.autoConnect())
        return;
    // A locked keyring asks the user first, and the window must not wait for that.
    m_obsPassword.start([this](const std::stop_token&) { return keychain.read(Keychain::obsAccount); },
                        [this](const QString& password) {
                            if (obs.state().kind == OBSClient::State::off)
                                obs.connect(obs.host(), obs.port(), password);
                        });
}

} // namespace velisto
