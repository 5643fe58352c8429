#pragma once

// The laser power of an Omicron NC-AFM head is set through an output channel, shown as "Laser
// power" in "%", and its set point is shown in the Omicron gains panel, only while this holds:
// the acquisition frame exists, its head approaches as "Omicron NC-AFM" with lock-in board 0
// present, and the head's "Laser power control" is set.
bool HasOmicronLaserPowerControl();
