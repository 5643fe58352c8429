#pragma once

#include <memory>
#include <vector>

#include "data/STMPalette.h"
#include "foundation/Mx.h"
#include "platform/ui/Button.h"
#include "platform/win/Point.h"

class CSTMPalette;

// What the curve editor asks of the palette editor that holds it.
class CLUTCreationOwner
{
public:
    virtual ~CLUTCreationOwner() = default;
    // A press near the selected curve: the redo stack goes, an undo step takes the palette.
    virtual void RecordCurveUndo(const CSTMPalette& palette) = 0;
    // A channel was picked or a point dragged: radio buttons, smoothing check and controls follow.
    virtual void UpdateChannelControls(int iChannel) = 0;
    virtual void SwitchOffParticularIndex() = 0;
    // The control's palette is the new working palette; the editor refreshes without resetting
    // the curves.
    virtual void SetWorkingPalette(const CSTMPalette& palette) = 0;
};

// The curve editor of the palette editor: the red, green and blue transfer curves of a palette
// (level = 255 - intensity against palette index, level 0 at the top), control points added on
// the selected channel's curve and dragged; straight segments or a cubic spline between them.
// Every change is written into the control's own copy of the palette.
class CButtonLUTCreation : public CButton
{
public:
    static constexpr int NO_CHANNEL = 3;
    static constexpr const char* MESSAGE_TOO_MANY_POINTS = "You cannot add so much points: delete one before";

    CButtonLUTCreation();
    ~CButtonLUTCreation() override = default;

    void SetOwner(CLUTCreationOwner* pOwner) { m_pOwner = pOwner; }
    // A copy of the palette (none for null); unless bKeepCurves the editor starts again: no channel,
    // the curves from the entries, no control points.
    void SetPalette(const CSTMPalette* pPalette, bool bKeepCurves);
    const CSTMPalette* GetPalette() const { return m_pPalette.get(); }
    // bOn 0 or 1 (other values are ignored); with 1 the end slopes become automatic or zero.
    void SetSmoothing(int bOn, bool bAutomatic);
    int GetChannel() const { return m_iChannel; }
    // -1, changing nothing, for a channel above 3 or below 0.
    int SelectChannel(int iChannel, bool bKeepParticularIndex);
    void AddOrMovePoint(int index, int level, bool bMove);
    void CommitChannel(bool bNotify);
    // The selected channel's control points, sorted by index.
    const std::vector<CPoint>& GetPoints() const
    {
        return m_arrPoints[m_iChannel < NO_CHANNEL ? m_iChannel : 0];
    }
    // The level of a channel (0 to 2) at a palette index.
    int GetLevel(int iChannel, int index) const { return m_mxCurves[iChannel][index]; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    int ClientToIndex(int x) const;
    int ClientToLevel(int y) const;
    int IndexToClient(int index) const;
    int LevelToClient(int level) const;
    // The client y of the channel's curve at a client x.
    int CurveHeightAt(int iChannel, int x) const;
    void RegenerateWorkRow();
    void RemovePointAt(int index);
    bool HasPointAt(int index) const;

    CLUTCreationOwner* m_pOwner = nullptr;
    std::vector<CPoint> m_arrSnapshot;
    CPoint m_ptPress{0, 0};
    CPoint m_ptLastDrag{0, 0};
    int m_iSmooth = 0;
    int m_iEndSlopeMode = CSTMPalette::DERIVATE_AUTOMATIC;
    std::vector<CPoint> m_arrPoints[CSTMPalette::NUMBER_OF_CHANNELS];
    int m_nEntries = CSTMPalette::NUMBER_OF_ENTRIES;
    COLORREF m_arrPenColors[CSTMPalette::NUMBER_OF_CHANNELS];
    std::unique_ptr<CSTMPalette> m_pPalette;
    int m_iChannel = NO_CHANNEL;
    CMx<unsigned char> m_mxCurves;
    CPoint m_ptGrabbed{0, 0};
    bool m_bGrabbed = false;
};
