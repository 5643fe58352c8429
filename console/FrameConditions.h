#pragma once

// The system conditions on the acquisition frame, its hardware and its head that the frame's
// command lists follow: each evaluated, when asked, from the objects the accessors give at that
// moment. Registering again replaces them. GUI thread.
void RegisterFrameConditions();

// The condition that holds while the curves of a kind (CURVE_KIND_*) are to be taken at the main
// viewer's acquisition points ("... must be active.") or where the tip stands ("... cannot be
// active."); -1 for an unknown kind.
int CurveAtPointsCondition(int iKind, bool bAtPoints);
