#include "model/FassungModel.h"

#include "model/PrompterModel.h"
#include "platform/media/RenderMovie.h"

// Each export holds on to the assembly that was there when it was asked for, so later ones cannot disturb it.
namespace velisto {

void FassungModel::exportVoice(const PrompterModel& model)
{
    const Assembly assembly = m_assembly;
    if (!assembly.voice)
        return;
    const std::optional<QString> chosen = m_exporter.chooseTarget(
        {model.projectFolder(), " Stimme.wav", FileKind::wav,
         "Deine Stimme als WAV, ab 0:00 unter dem Film. So passt sie in jedes Schnittprogramm."});
    if (!chosen)
        return;
    m_exporter.start(*chosen, [assembly, own = model.ownFolders()](const QString& target, const Exporter::Progress&,
                                                                   const std::stop_token& stop) {
        const QStringList inputs = assembly.takeFiles + (assembly.built ? assembly.built->inputs : QStringList());
        return refuseInputAsTarget(inputs, target).and_then([&] { return assembly.voice->saveAs(own, target, stop); });
    });
}

void FassungModel::exportFilm(const PrompterModel& model)
{
    const Assembly assembly = m_assembly;
    if (!assembly.built || !assembly.built->hasPicture)
        return;
    const QString head = withHead() && hasHead() ? " und Kopfbild" : "";
    const std::optional<QString> chosen =
        m_exporter.chooseTarget({model.projectFolder(), " Fassung.mp4", FileKind::mpeg4Movie,
                                 "Film mit deiner Stimme" + head + ", so wie du ihn hier siehst."});
    if (!chosen)
        return;
    m_exporter.start(*chosen,
                     [assembly, own = model.ownFolders()](const QString& target, const Exporter::Progress& progress,
                                                          const std::stop_token& stop) {
                         // The voice is read where it lies, and stays as it is until the film is written.
                         std::shared_lock<VoiceFile::Gate> voice;
                         if (assembly.voice)
                             voice = assembly.voice->hold();
                         return FassungRender::exportFilm(*assembly.built, own, target, progress, stop);
                     });
}

bool FassungModel::whenCurrent(const PrompterModel& model, std::function<void(const Assembly&)> then)
{
    const bool isCurrent = inputOf(model) == m_input;
    if (model.listening() && isCurrent && !m_assembling.isRunning()) {
        then(Assembly(m_assembly));
        return false;
    }
    // Away from the stage, takes may have come or gone without a change that the input would show.
    m_waiting.push_back(std::move(then));
    if (!isCurrent || !m_assembling.isRunning())
        refresh(model);
    return true;
}

void FassungModel::showExport(const QString& line)
{
    m_exportLine = line;
    status = line;
    updateWorking();
}

} // namespace velisto
