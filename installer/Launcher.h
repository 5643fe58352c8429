#pragma once

#include <string>

// One installation from the folder: "Setup.msi" copied to "#~Auxiliar.msi" unless that backup
// already exists (an older one is kept), the patch tool run and waited for, the setup run and
// waited for only when the tool exited 0, then the backup renamed over the database. 0, or 1 when
// the rename failed (the backup stays under its own name).
int RunInstallation(const std::string& strFolder);
// Runs the program at the path with no arguments and waits for it; its exit code, -1 when it
// could not be started or did not exit normally.
int RunAndWait(const std::string& strProgram);
