#include "view/LutUndoHistory.h"

void LutEditState_t::TakeCurves(const CSTMPalette& palette)
{
    for (int c = 0; c < CSTMPalette::NUMBER_OF_CHANNELS; ++c)
    {
        const int count = c < palette.m_arrNumControlPoints.GetSize() ? palette.m_arrNumControlPoints[c] : 0;
        arrPoints[c].clear();
        for (int k = 0; k < count && k < palette.m_ppControlPoints[c].GetSize(); ++k)
            arrPoints[c].push_back(
                CPoint(palette.m_ppControlPoints[c][k].x, palette.m_ppControlPoints[c][k].y));
        arrEndSlope[c] = palette.m_iDerivateMode[c];
        arrSmooth[c] = palette.m_bSmooth[c];
    }
}

void LutEditState_t::GiveCurves(CSTMPalette* pPalette) const
{
    if (!pPalette)
        return;
    pPalette->m_arrNumControlPoints.SetSize(CSTMPalette::NUMBER_OF_CHANNELS);
    for (int c = 0; c < CSTMPalette::NUMBER_OF_CHANNELS; ++c)
    {
        const int count = static_cast<int>(arrPoints[c].size());
        pPalette->m_ppControlPoints[c].SetSize(count);
        for (int k = 0; k < count; ++k)
            pPalette->m_ppControlPoints[c][k] = POINT{arrPoints[c][k].x, arrPoints[c][k].y};
        pPalette->m_arrNumControlPoints[c] = count;
        pPalette->m_iDerivateMode[c] = arrEndSlope[c];
        pPalette->m_bSmooth[c] = arrSmooth[c];
    }
    pPalette->Generate();
}

bool LutEditState_t::SameCurves(const LutEditState_t& other) const
{
    for (int c = 0; c < CSTMPalette::NUMBER_OF_CHANNELS; ++c)
    {
        if (arrPoints[c].size() != other.arrPoints[c].size() || arrEndSlope[c] != other.arrEndSlope[c] ||
            arrSmooth[c] != other.arrSmooth[c])
            return false;
        for (std::size_t k = 0; k < arrPoints[c].size(); ++k)
            if (arrPoints[c][k].x != other.arrPoints[c][k].x || arrPoints[c][k].y != other.arrPoints[c][k].y)
                return false;
    }
    return true;
}

bool CLutUndoHistory::Pop(std::vector<LutEditState_t>& stack, LutEditState_t* pState)
{
    if (stack.empty())
        return false;
    if (pState)
        *pState = std::move(stack.back());
    stack.pop_back();
    return true;
}

void CLutUndoHistory::RecordUndo(const LutEditState_t& state, const Kind_t& kind)
{
    const bool bEmpty = m_arrUndo.empty();
    LutEditState_t neutralTop;
    neutralTop.iMode = state.iMode;
    const LutEditState_t& top = bEmpty ? neutralTop : m_arrUndo.back();
    const bool bNeutral = bEmpty || (top.lfBrightness == 0.0 && top.lfContrast == 1.0 && state.bIndexActive);
    const bool bExtrasMatch =
        top.iMode == state.iMode && top.bIndexActive == state.bIndexActive &&
        (!state.bIndexActive || (top.iIndex == state.iIndex && top.color == state.color));
    bool bAbsorbedBrightness = false;
    bool bAbsorbedContrast = false;
    if (!bEmpty && state.lfBrightness != 0.0 && top.lfBrightness != 0.0 && !kind.bBrightness && bExtrasMatch)
    {
        m_arrUndo.back().lfBrightness = state.lfBrightness;
        bAbsorbedBrightness = true;
    }
    if (!bEmpty && state.lfContrast != 1.0 && top.lfContrast != 1.0 && !kind.bContrast && bExtrasMatch)
    {
        m_arrUndo.back().lfContrast = state.lfContrast;
        bAbsorbedContrast = true;
    }
    if ((!bAbsorbedBrightness && state.lfBrightness != 0.0 && !kind.bBrightness) ||
        (!bAbsorbedContrast && state.lfContrast != 1.0 && !kind.bContrast))
    {
        if (state.bIndexActive && kind.bIndex)
            return;
        // The curves stay those of the step below; with no step below, the state's own.
        LutEditState_t entry = state;
        if (!bEmpty)
            for (int c = 0; c < CSTMPalette::NUMBER_OF_CHANNELS; ++c)
            {
                entry.arrPoints[c] = m_arrUndo.back().arrPoints[c];
                entry.arrEndSlope[c] = m_arrUndo.back().arrEndSlope[c];
                entry.arrSmooth[c] = m_arrUndo.back().arrSmooth[c];
            }
        m_arrUndo.push_back(std::move(entry));
        bAbsorbedBrightness = bAbsorbedContrast = true;
    }
    bool bDiffers = false;
    if ((kind.bBrightness || kind.bContrast || kind.bMode) && !bNeutral)
    {
        const LutEditState_t& current = m_arrUndo.back();
        if ((!kind.bBrightness && !kind.bContrast) || state.bIndexActive)
            bDiffers =
                current.bIndexActive != state.bIndexActive ||
                (state.bIndexActive && (current.iIndex != state.iIndex || current.color != state.color));
        bDiffers = bDiffers || !current.SameCurves(state);
        if (!bDiffers)
        {
            if (current.iMode == state.iMode || (state.lfBrightness == 0.0 && state.lfContrast == 1.0))
                return;
            bDiffers = true;
        }
    }
    if (kind.bMode && bNeutral)
        return;
    if ((bAbsorbedBrightness || bAbsorbedContrast) && !bDiffers)
        return;
    if (kind.bIndex && state.bIndexActive)
        return;
    m_arrUndo.push_back(state);
}
