#pragma once

struct AcquisitionPanelMakers_t;

// The makers of the acquisition frame's approach and lock-in panels, for the application to
// register (console/ConsoleAccessors.h): single-motor heads get the motor panel, whose forward
// step and full automatic approach stay disabled until the single-motor panel comes.
const AcquisitionPanelMakers_t* GetModePanelMakers();
