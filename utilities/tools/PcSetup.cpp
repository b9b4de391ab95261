/*
 * Hands the system drive's folder to the desktop launcher; a failed start is logged, shown in a
 * message and returned as false.
 */
#include "utilities/tools/PcSetup.h"

namespace kestrane::tools {

bool PcSetup::openFileManager() {
    if (launcher_.openWithDesktop(systemDrive_.string()))
        return true;
    log_ << "Velmora Tools: the file manager could not be started for " << systemDrive_.string()
         << '\n';
    dialogs_.message(kNoFileManager + systemDrive_.string() + ".");
    return false;
}

} // namespace kestrane::tools
