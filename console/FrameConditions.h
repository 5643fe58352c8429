#pragma once

// The system conditions on the acquisition frame, its hardware and its head that the frame's
// command lists follow: each evaluated, when asked, from the objects the accessors give at that
// moment. Registering again replaces them. GUI thread.
void RegisterFrameConditions();
