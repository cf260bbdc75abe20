#pragma once

namespace velisto {

class PrompterModel;

namespace HeadActions {

/// Asks for a target and exports the newest camera movie in step with the film: `alone` on a transparent ground, for
/// an editing program, or else as a finished film. Everything is reported in the recorder's notice line.
void exportHead(PrompterModel& model, bool alone);

} // namespace HeadActions

} // namespace velisto
