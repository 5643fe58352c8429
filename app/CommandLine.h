#pragma once

#include <vector>

#include "platform/win/String.h"

// The files named on the command line, as full paths: another instance may be asked to open them,
// and its current directory is its own. The arguments come in the system's UTF-8 and the window
// layer's own options are skipped; a name that the program's Windows-1252 cannot hold goes to
// pUnreachable instead, as far as Windows-1252 can show it.
std::vector<CString> CommandLineFiles(int argc, char** argv, std::vector<CString>* pUnreachable);
