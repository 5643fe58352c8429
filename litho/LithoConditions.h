#pragma once

// The conditions of the system-condition table that the lithography face knows: the current
// drawing configuration and program are valid (23, 24), the lithography state flags (169 to 175,
// 181, 182), and no 3D mode active (3), which holds while the acquisition has no 3D modes.
// Registered by the lithography frame; GUI thread.
void RegisterLithographyConditions();
