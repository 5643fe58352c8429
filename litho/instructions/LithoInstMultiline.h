#pragma once

#include "litho/instructions/LithoInstBlock.h"

inline constexpr int LITHO_BLOCK_MULTILINE = 6;

// A polyline the design view builds from clicks: a MoveTo (or a Line with a begin point) and
// Lines that go on from the end of the one before.
class CLithoInstMultiline : public CLithoInstBlock
{
public:
    CLithoInstMultiline();
    CLithoInstMultiline(const CLithoInstMultiline& other) = default;

    const char* GetRuntimeClassName() const override { return "CLithoInstMultiline"; }
    CLithoInstruction* CreateCopy() const override;

    // Compiled again, the comment is dropped and the polyline comes back as a plain block.
    CString GetSourceCode(int iDepth, bool bRegenerate) const override;
    // -1 without a child or with only its first MoveTo; 0 otherwise.
    int GetLastPointIndex(CLithoDesignView* pView, int x, int y) override;
    // The clicked point ends the last line, or starts (first child) or ends a new one; always -2.
    int PlacePoint(CLithoDesignView* pView, int x, int y) override;
    bool HasDrawing() const override { return true; }
};
