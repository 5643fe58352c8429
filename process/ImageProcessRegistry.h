#pragma once

// The data model runs the image processes it offers through makers the process floor registers;
// the application registers them once at start-up and removes them before it ends.
void RegisterImageProcesses();
void UnregisterImageProcesses();
