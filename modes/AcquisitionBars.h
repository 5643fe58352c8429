#pragma once

struct AcquisitionBarMakers_t;

// The makers of the acquisition frame's bars that belong to the dynamic modes, for the
// application to register (console/AcquisitionBarMakers.h): one compact dynamic bar per lock-in
// board and the EFM/KPM bar. The makers of every other bar stay null.
const AcquisitionBarMakers_t* GetModeBarMakers();
