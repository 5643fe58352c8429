#include "view/ButtonLUTCreation.h"

#include <algorithm>
#include <cmath>

#include "foundation/BrushManager.h"
#include "foundation/Interpolation.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Rounding.h"
#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"

namespace
{
constexpr int POINT_SIZE = 7;

void SetPane(int iPane, const CString& text)
{
    const CCommonApp* pApp = GetCommonApp();
    if (CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr)
        pFrame->SetStatusText(text, iPane, FALSE);
}

bool ByIndex(const CPoint& a, const CPoint& b)
{
    return a.x < b.x;
}
} // namespace

BEGIN_MESSAGE_MAP(CButtonLUTCreation, CButton)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CButtonLUTCreation::CButtonLUTCreation() : m_arrPenColors{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)} {}

void CButtonLUTCreation::SetPalette(const CSTMPalette* pPalette, bool bKeepCurves)
{
    m_pPalette = pPalette ? std::make_unique<CSTMPalette>(*pPalette) : nullptr;
    if (bKeepCurves)
        return;
    m_iChannel = NO_CHANNEL;
    m_bGrabbed = false;
    m_mxCurves.Free();
    m_mxCurves.Allocate(m_nEntries, 4);
    m_mxCurves.Fill(0);
    if (m_pPalette)
        for (int i = 0; i < m_nEntries; ++i)
        {
            const PALETTEENTRY entry = m_pPalette->GetEntry(i);
            m_mxCurves[0][i] = static_cast<unsigned char>(255 - entry.peRed);
            m_mxCurves[1][i] = static_cast<unsigned char>(255 - entry.peGreen);
            m_mxCurves[2][i] = static_cast<unsigned char>(255 - entry.peBlue);
        }
    for (std::vector<CPoint>& points : m_arrPoints)
        points.clear();
}

void CButtonLUTCreation::SetSmoothing(int bOn, bool bAutomatic)
{
    if (bOn != 0 && bOn != 1)
        return;
    m_iSmooth = bOn;
    if (bOn == 1)
        m_iEndSlopeMode = bAutomatic ? CSTMPalette::DERIVATE_AUTOMATIC : CSTMPalette::DERIVATE_ZERO;
}

int CButtonLUTCreation::SelectChannel(int iChannel, bool bKeepParticularIndex)
{
    if (iChannel < 0 || iChannel > NO_CHANNEL)
        return -1;
    if (!bKeepParticularIndex && m_pOwner)
        m_pOwner->SwitchOffParticularIndex();
    m_iChannel = iChannel;
    if (iChannel == NO_CHANNEL || !m_pPalette || m_mxCurves.GetHeight() < 4)
        return iChannel;
    m_bGrabbed = false;
    std::vector<CPoint>& points = m_arrPoints[iChannel];
    points.clear();
    const int count = iChannel < m_pPalette->m_arrNumControlPoints.GetSize()
                          ? m_pPalette->m_arrNumControlPoints[iChannel]
                          : 0;
    for (int i = 0; i < count && i < m_pPalette->m_ppControlPoints[iChannel].GetSize(); ++i)
        points.emplace_back(m_pPalette->m_ppControlPoints[iChannel][i]);
    std::copy_n(m_mxCurves[iChannel], m_nEntries, m_mxCurves[CSTMPalette::WORK_ROW]);
    if (!points.empty())
        AddOrMovePoint(points.front().x, points.front().y, false);
    Invalidate();
    CommitChannel(false);
    return iChannel;
}

bool CButtonLUTCreation::HasPointAt(int index) const
{
    const std::vector<CPoint>& points = m_arrPoints[m_iChannel];
    return std::any_of(points.begin(), points.end(), [index](const CPoint& p) { return p.x == index; });
}

void CButtonLUTCreation::RemovePointAt(int index)
{
    std::vector<CPoint>& points = m_arrPoints[m_iChannel];
    points.erase(
        std::remove_if(points.begin(), points.end(), [index](const CPoint& p) { return p.x == index; }),
        points.end());
}

void CButtonLUTCreation::AddOrMovePoint(int index, int level, bool bMove)
{
    if (m_iChannel >= NO_CHANNEL || m_mxCurves.GetHeight() < 4)
        return;
    std::vector<CPoint>& points = m_arrPoints[m_iChannel];
    auto found =
        std::find_if(points.begin(), points.end(), [index](const CPoint& p) { return p.x == index; });
    if (found != points.end())
    {
        found->y = level;
        // Two points never share an index: the grabbed one, if elsewhere, goes.
        if (bMove && m_ptGrabbed.x != index)
            RemovePointAt(m_ptGrabbed.x);
    }
    else if (bMove)
    {
        auto grabbed = std::find_if(points.begin(), points.end(),
                                    [this](const CPoint& p) { return p.x == m_ptGrabbed.x; });
        if (grabbed != points.end())
            *grabbed = CPoint(index, level);
        else
            points.emplace_back(index, level);
    }
    else if (static_cast<int>(points.size()) >= m_nEntries)
    {
        ShowMessage(MESSAGE_TOO_MANY_POINTS);
        return;
    }
    else
        points.emplace_back(index, level);
    std::sort(points.begin(), points.end(), ByIndex);
    RegenerateWorkRow();
    if (m_bGrabbed)
        m_ptGrabbed = CPoint(index, level);
    if (m_pPalette)
    {
        m_pPalette->m_bSmooth[m_iChannel] = m_iSmooth == 1;
        if (m_iSmooth == 1)
            m_pPalette->m_iDerivateMode[m_iChannel] = m_iEndSlopeMode;
    }
}

void CButtonLUTCreation::RegenerateWorkRow()
{
    const std::vector<CPoint>& points = m_arrPoints[m_iChannel];
    unsigned char* pRow = m_mxCurves[CSTMPalette::WORK_ROW];
    const int n = static_cast<int>(points.size());
    if (m_iSmooth == 1 && n >= 3)
    {
        // 1-based knots, in single precision as the palette has always computed them.
        std::vector<short> x(static_cast<std::size_t>(n) + 1);
        std::vector<short> y(static_cast<std::size_t>(n) + 1);
        std::vector<float> y2(static_cast<std::size_t>(n) + 1);
        for (int i = 0; i < n; ++i)
        {
            x[static_cast<std::size_t>(i) + 1] = static_cast<short>(points[static_cast<std::size_t>(i)].x);
            y[static_cast<std::size_t>(i) + 1] = static_cast<short>(points[static_cast<std::size_t>(i)].y);
        }
        float start = 0.0f;
        float end = 0.0f;
        if (m_iEndSlopeMode == CSTMPalette::DERIVATE_AUTOMATIC)
        {
            start =
                static_cast<float>(points[1].y - points[0].y) / static_cast<float>(points[1].x - points[0].x);
            end = static_cast<float>(points[static_cast<std::size_t>(n) - 1].y -
                                     points[static_cast<std::size_t>(n) - 2].y) /
                  static_cast<float>(points[static_cast<std::size_t>(n) - 1].x -
                                     points[static_cast<std::size_t>(n) - 2].x);
        }
        if (SplineSecondDerivatives(x.data(), y.data(), n, start, end, y2.data()) == 0)
            for (int k = 0; k <= points.back().x && k < m_nEntries; ++k)
            {
                float value = 0.0f;
                SplineValue(x.data(), y.data(), y2.data(), n, static_cast<float>(k), &value);
                pRow[k] = static_cast<unsigned char>(std::clamp(static_cast<int>(value), 0, m_nEntries - 1));
            }
        return;
    }
    if (n == 1)
    {
        pRow[points[0].x] = static_cast<unsigned char>(points[0].y);
        return;
    }
    for (int i = 0; i + 1 < n; ++i)
    {
        const CPoint& a = points[static_cast<std::size_t>(i)];
        const CPoint& b = points[static_cast<std::size_t>(i) + 1];
        const float slope = static_cast<float>(b.y - a.y) / static_cast<float>(b.x - a.x);
        for (int k = a.x; k <= b.x; ++k)
            pRow[k] = static_cast<unsigned char>(
                static_cast<int>(a.y + slope * static_cast<float>(k - a.x) + 0.5f));
    }
}

void CButtonLUTCreation::CommitChannel(bool bNotify)
{
    if (m_iChannel >= NO_CHANNEL || !m_pPalette || m_mxCurves.GetHeight() < 4)
        return;
    std::copy_n(m_mxCurves[CSTMPalette::WORK_ROW], m_nEntries, m_mxCurves[m_iChannel]);
    for (int i = 0; i < m_nEntries; ++i)
    {
        PALETTEENTRY entry = m_pPalette->GetEntry(i);
        entry.peRed = static_cast<BYTE>(255 - m_mxCurves[0][i]);
        entry.peGreen = static_cast<BYTE>(255 - m_mxCurves[1][i]);
        entry.peBlue = static_cast<BYTE>(255 - m_mxCurves[2][i]);
        m_pPalette->SetPaletteEntry(i, entry);
    }
    CArray<POINT>& target = m_pPalette->m_ppControlPoints[m_iChannel];
    const std::vector<CPoint>& points = m_arrPoints[m_iChannel];
    target.SetSize(static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i)
        target[static_cast<int>(i)] = points[i];
    if (m_pPalette->m_arrNumControlPoints.GetSize() <= m_iChannel)
        m_pPalette->m_arrNumControlPoints.SetSize(CSTMPalette::NUMBER_OF_CHANNELS);
    m_pPalette->m_arrNumControlPoints[m_iChannel] = static_cast<int>(points.size());
    if (bNotify && m_pOwner)
        m_pOwner->SetWorkingPalette(*m_pPalette);
}

int CButtonLUTCreation::ClientToIndex(int x) const
{
    CRect client;
    GetClientRect(&client);
    return client.Width() > 0 ? RoundToNearestInt(static_cast<double>(x) * m_nEntries / client.Width()) : 0;
}

int CButtonLUTCreation::ClientToLevel(int y) const
{
    CRect client;
    GetClientRect(&client);
    return client.Height() > 0 ? RoundToNearestInt(static_cast<double>(y) * m_nEntries / client.Height()) : 0;
}

int CButtonLUTCreation::IndexToClient(int index) const
{
    CRect client;
    GetClientRect(&client);
    return RoundToNearestInt(static_cast<double>(index) * client.Width() / m_nEntries);
}

int CButtonLUTCreation::LevelToClient(int level) const
{
    CRect client;
    GetClientRect(&client);
    return RoundToNearestInt(static_cast<double>(level) * client.Height() / m_nEntries);
}

int CButtonLUTCreation::CurveHeightAt(int iChannel, int x) const
{
    if (iChannel >= NO_CHANNEL || m_mxCurves.GetHeight() < 4)
        return 0;
    const int index = std::clamp(ClientToIndex(x), 0, m_nEntries - 1);
    return LevelToClient(m_mxCurves[iChannel][index]);
}

void CButtonLUTCreation::OnLButtonDown(UINT /*nFlags*/, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    const int tx = (client.Width() * 5 - 5) / 100;
    const int ty = (client.Height() * 5 - 5) / 100;
    const int v = CurveHeightAt(m_iChannel, point.x);
    if (std::abs(point.y - v) > ty || m_iChannel == NO_CHANNEL)
    {
        if (std::abs(point.y - v) <= ty && m_iChannel == NO_CHANNEL)
            return;
        for (int channel = 0; channel < CSTMPalette::NUMBER_OF_CHANNELS; ++channel)
            if (std::abs(CurveHeightAt(channel, point.x) - point.y) <= ty)
            {
                SelectChannel(channel, false);
                if (m_pOwner)
                    m_pOwner->UpdateChannelControls(channel);
                return;
            }
        return;
    }
    if (m_pOwner && m_pPalette)
        m_pOwner->RecordCurveUndo(*m_pPalette);
    const std::vector<CPoint>& points = m_arrPoints[m_iChannel];
    const auto near = std::find_if(points.begin(), points.end(),
                                   [&](const CPoint& p) {
                                       return std::abs(IndexToClient(p.x) - point.x) <= tx &&
                                              std::abs(LevelToClient(p.y) - point.y) <= ty;
                                   });
    if (near != points.end())
        m_ptGrabbed = *near;
    else
    {
        // On the curve itself, so that no colour changes.
        const int index = std::clamp(ClientToIndex(point.x), 0, m_nEntries - 1);
        const int level = m_mxCurves[m_iChannel][index];
        AddOrMovePoint(index, level, false);
        m_ptGrabbed = CPoint(index, level);
        Invalidate();
        CommitChannel(true);
    }
    m_bGrabbed = true;
    m_arrSnapshot = m_arrPoints[m_iChannel];
    m_ptPress = m_ptGrabbed;
    m_ptLastDrag = m_ptGrabbed;
}

void CButtonLUTCreation::OnMouseMove(UINT nFlags, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    if (m_bGrabbed && m_iChannel < NO_CHANNEL && nFlags == MK_LBUTTON)
    {
        const int x = std::clamp<int>(point.x, 0, client.Width() - 1);
        const int y = std::clamp<int>(point.y, 0, client.Height() - 1);
        int index = std::clamp(ClientToIndex(x), 0, m_nEntries - 1);
        const int level = std::clamp(ClientToLevel(y), 0, m_nEntries - 1);
        // The end points move only vertically.
        if (m_ptGrabbed.x == 0 || m_ptGrabbed.x == m_nEntries - 1)
            index = m_ptGrabbed.x;
        std::vector<CPoint>& points = m_arrPoints[m_iChannel];
        const int low = std::min(m_ptLastDrag.x, index);
        const int high = std::max(m_ptLastDrag.x, index);
        points.erase(std::remove_if(points.begin(), points.end(),
                                    [&](const CPoint& p) { return p.x > low && p.x < high; }),
                     points.end());
        if (index != m_ptPress.x && m_arrSnapshot.size() > 2)
        {
            const int rangeLow = std::min(m_ptPress.x, index);
            const int rangeHigh = std::max(m_ptPress.x, index);
            m_bGrabbed = false;
            for (std::size_t i = 1; i + 1 < m_arrSnapshot.size(); ++i)
            {
                const CPoint& p = m_arrSnapshot[i];
                if ((p.x <= rangeLow || p.x >= rangeHigh) && !HasPointAt(p.x) && p != m_ptPress)
                {
                    points.push_back(p);
                    if (p.x == m_ptGrabbed.x)
                        m_ptGrabbed.y = p.y;
                }
            }
            std::sort(points.begin(), points.end(), ByIndex);
            m_bGrabbed = true;
        }
        m_ptLastDrag = CPoint(index, level);
        AddOrMovePoint(index, level, true);
        CommitChannel(true);
        if (m_pOwner)
            m_pOwner->UpdateChannelControls(m_iChannel);
        Invalidate();
    }
    const int index = ClientToIndex(point.x);
    const int level = ClientToLevel(point.y);
    CString text;
    SetPane(0, "Lut creating");
    text.Format("Palette index: %d", index);
    SetPane(1, text);
    text.Format("Intensity: %d", 255 - level);
    SetPane(2, text);
}

void CButtonLUTCreation::OnLButtonUp(UINT /*nFlags*/, CPoint /*point*/)
{
    m_arrSnapshot.clear();
    Default();
}

void CButtonLUTCreation::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = lpDrawItemStruct ? CDC::FromHandle(lpDrawItemStruct->hDC) : nullptr;
    if (!pDC)
        return;
    const RECT client = lpDrawItemStruct->rcItem;
    CBrushManager* pBrushes = GetBrushManager();
    if (CBrush* pBlack = pBrushes ? pBrushes->GetBrush(RGB(0, 0, 0)) : nullptr)
        pDC->FillRect(&client, pBlack);
    else
        pDC->FillSolidRect(&client, RGB(0, 0, 0));
    if (m_mxCurves.GetHeight() < 4)
        return;
    const int height = client.bottom - client.top;
    for (int channel = 0; channel < CSTMPalette::NUMBER_OF_CHANNELS; ++channel)
    {
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, m_arrPenColors[channel]);
        CPen* pOld = pDC->SelectObject(&pen);
        bool bDown = false;
        for (int i = 1; i < m_nEntries; ++i)
        {
            const int x = IndexToClient(i);
            const int y = LevelToClient(m_mxCurves[channel][i]);
            if (y < 0 || y > height)
            {
                bDown = false;
                continue;
            }
            if (bDown)
                pDC->LineTo(x, y);
            else
                pDC->MoveTo(x, y);
            bDown = true;
        }
        pDC->SelectObject(pOld);
    }
    if (m_iChannel >= NO_CHANNEL)
        return;
    pDC->IntersectClipRect(&client);
    for (const CPoint& p : m_arrPoints[m_iChannel])
        pDC->FillSolidRect(IndexToClient(p.x) - POINT_SIZE / 2, LevelToClient(p.y) - POINT_SIZE / 2,
                           POINT_SIZE, POINT_SIZE, m_arrPenColors[m_iChannel]);
}
