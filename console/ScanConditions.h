#pragma once

// The system conditions on the scan objects that the scan control bar's controls follow: each
// evaluated, when asked, from the objects the accessors give at that moment. Registering again
// replaces them. GUI thread.
void RegisterScanConditions();
