#pragma once

// The separate readers of other makers' files, which stand above the format table and reach it
// through its parser registrations: registered as the program starts, cleared as it ends.
void RegisterFormatReaders();
void UnregisterFormatReaders();
