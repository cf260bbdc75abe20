#pragma once

namespace velisto {

class PrompterModel;

namespace HeadActions {

/// Asks for a target and exports the head image in step with the film. `alone` on a transparent ground, for an editing
/// program: from the takes that the Fassung uses, once it is current, or else from the newest camera movie. Otherwise
/// the newest camera movie as a finished film. Everything is reported in the recorder's notice line.
void exportHead(PrompterModel& model, bool alone);

} // namespace HeadActions

} // namespace velisto
