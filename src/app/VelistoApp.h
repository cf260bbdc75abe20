#pragma once

#include "model/PrompterModel.h"
#include "platform/audio/PulseMicrophones.h"
#include "platform/audio/PulseSpeaker.h"
#include "platform/camera/DeviceCamera.h"
#include "platform/desktop/Appearance.h"
#include "platform/desktop/QuitRequests.h"
#include "platform/desktop/SecretStore.h"
#include "platform/inference/ParakeetRecognizer.h"
#include "prompter/PrompterView.h"
#include "prompter/video/VideoWindow.h"
#include "widgets/DialogPanels.h"

namespace velisto {

/// The root of ownership: the machine's real parts, the one model, and the windows that show it.
class VelistoApp {
public:
    VelistoApp();

    /// Shows the main window and returns the exit code when the program has been quit.
    int run();

private:
    QWidget& openSettings();

    QuitRequests m_quitRequests;
    Appearance m_appearance;
    SettingsStore m_store;

    HostClock m_hostClock;
    PulseSpeaker m_speaker;
    ParakeetRecognizer m_speech;
    DialogPanels m_panels;
    SystemSecretStore m_secrets;
    PulseMicrophones m_microphones;
    DeviceCamera m_camera{m_microphones, m_hostClock};

    PrompterModel m_model{m_store,
                          {
                              .hostClock = m_hostClock,
                              .speaker = m_speaker,
                              .speech = m_speech,
                              .panels = m_panels,
                              .secrets = m_secrets,
                              .microphones = m_microphones,
                              .camera = m_camera,
                          }};

    PrompterView m_prompter{m_model};
    VideoWindow m_video{m_model};
    QWidget* m_settings = nullptr; ///< Made when it is first opened; a child of the main window, to stay above it.
};

} // namespace velisto
