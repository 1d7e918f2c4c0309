// Qt's complaints about the runtime folder (XDG_RUNTIME_DIR unset, as under
// cron or su, or owned by another user, as after sudo) say nothing to the
// people who run our programs: they go to the log instead of stderr. Every
// other Qt message is left as it is.
#pragma once

namespace tav::app {

// Installs the filter; call before the Q(Gui)Application is made.
void SilenciaAvisosPastaExecucao();

}  // namespace tav::app
