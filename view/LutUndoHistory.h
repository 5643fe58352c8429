#pragma once

#include <vector>

#include "data/STMPalette.h"
#include "platform/win/Point.h"

// One state of the palette editor as it was before an edit: the three channels' curves, brightness
// and contrast, palette mode and the particular index.
struct LutEditState_t
{
    std::vector<CPoint> arrPoints[CSTMPalette::NUMBER_OF_CHANNELS];
    int arrEndSlope[CSTMPalette::NUMBER_OF_CHANNELS] = {
        CSTMPalette::DERIVATE_AUTOMATIC, CSTMPalette::DERIVATE_AUTOMATIC, CSTMPalette::DERIVATE_AUTOMATIC};
    bool arrSmooth[CSTMPalette::NUMBER_OF_CHANNELS] = {false, false, false};
    double lfBrightness = 0.0;
    double lfContrast = 1.0;
    // 0 continuous, 1 discrete.
    int iMode = 0;
    bool bIndexActive = false;
    int iIndex = 0;
    COLORREF color = 0;

    // The curves of the palette's control points and flags.
    void TakeCurves(const CSTMPalette& palette);
    // The curves given back to a palette, whose entries are then generated again.
    void GiveCurves(CSTMPalette* pPalette) const;
    bool SameCurves(const LutEditState_t& other) const;
};

// The undo and redo stacks of the palette editor. Consecutive changes of brightness or contrast
// fold into one step, so that a bar dragged in many small moves is undone at once.
class CLutUndoHistory
{
public:
    // The kinds of edit a step records.
    struct Kind_t
    {
        bool bBrightness = false;
        bool bContrast = false;
        bool bMode = false;
        bool bIndex = false;
    };

    // The state before an edit of the kind goes onto the undo stack, folded into its top where
    // brightness or contrast only went on changing; some edits record nothing.
    void RecordUndo(const LutEditState_t& state, const Kind_t& kind);
    void PushRedo(const LutEditState_t& state) { m_arrRedo.push_back(state); }
    void PushUndo(const LutEditState_t& state) { m_arrUndo.push_back(state); }
    void ClearRedo() { m_arrRedo.clear(); }
    void ClearUndo() { m_arrUndo.clear(); }
    bool CanUndo() const { return !m_arrUndo.empty(); }
    bool CanRedo() const { return !m_arrRedo.empty(); }
    // The top entry, taken off its stack; false when the stack is empty.
    bool PopUndo(LutEditState_t* pState) { return Pop(m_arrUndo, pState); }
    bool PopRedo(LutEditState_t* pState) { return Pop(m_arrRedo, pState); }
    const std::vector<LutEditState_t>& GetUndo() const { return m_arrUndo; }
    const std::vector<LutEditState_t>& GetRedo() const { return m_arrRedo; }

private:
    static bool Pop(std::vector<LutEditState_t>& stack, LutEditState_t* pState);

    std::vector<LutEditState_t> m_arrUndo;
    std::vector<LutEditState_t> m_arrRedo;
};
