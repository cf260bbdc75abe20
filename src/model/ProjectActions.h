#pragma once

namespace velisto {

class PrompterModel;

/// What the user does with whole projects. A cancelled panel changes nothing, and nothing that would change project or
/// script happens while the model is busy.
namespace ProjectActions {

/// Asks for a name, makes that folder and opens it for reading. A folder that exists is opened.
void newProject(PrompterModel& model);

/// Asks for a project folder, a script or a film.
void open(PrompterModel& model);

void openVideo(PrompterModel& model);

// With the free takes (ProjectActionsTakes.cpp)

/// Cuts them into sections, saves these as the project's script, and switches to reading.
void adoptAsScript(PrompterModel& model);

/// Into a new folder beside their files, which is then shown in the file manager.
void exportTakes(PrompterModel& model);

} // namespace ProjectActions

} // namespace velisto
