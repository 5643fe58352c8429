#pragma once

class CLithoDrawingConfig;
class CLithoInstDoRamp;

// The first ramp instruction of the configuration, searched depth first through the blocks,
// branches and loop bodies of its start part and then of its finish part; null without one.
const CLithoInstDoRamp* FindManipulationRamp(const CLithoDrawingConfig* pConfig);

// Before a manipulation runs the configuration: the first input channel and the output channel of
// its ramp instruction (-1 for one that is not a number) into the outputs, and true, which says
// that the run records a curve. Without a ramp instruction the outputs stay and the result is false.
bool FindManipulationRampChannels(const CLithoDrawingConfig* pConfig, int* piInputChannel,
                                  int* piOutputChannel);
