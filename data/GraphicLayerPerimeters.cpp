#include "data/GraphicLayerPerimeters.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "data/ImageSTM.h"
#include "foundation/ProgressInterface.h"
#include "foundation/UnitTexts.h"
#include "platform/ui/WaitCursor.h"
#include "platform/win/LogSink.h"

namespace
{
// The eight neighbours in the order of the outline spread: right, lower right, below, lower left,
// left, upper left, above, upper right (column, row steps).
constexpr int SPREAD_STEPS[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
// The neighbours of the code bits 0 .. 7.
constexpr int CODE_STEPS[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

int LabelAt(const CImageSTM* pImage, int column, int row)
{
    return static_cast<short>(pImage->m_mxData[row][column]);
}

bool IsInImage(const CImageSTM* pImage, int column, int row)
{
    return column >= 0 && row >= 0 && column < pImage->GetColumns() && row < pImage->GetRows();
}

bool BelongsToGrain(const CImageSTM* pImage, int column, int row, int label)
{
    if (!IsInImage(pImage, column, row))
        return true;
    const int value = LabelAt(pImage, column, row);
    return value != CImageSTM::LABEL_BACKGROUND && (label == -1 || value == label);
}
} // namespace

CGraphicLayerPerimeters::CGraphicLayerPerimeters(CString name) : CGraphicLayer(name) {}

CGraphicLayerPerimeters::CGraphicLayerPerimeters(const CGraphicLayerPerimeters* pSource)
{
    if (!pSource)
        return;
    if (pSource->m_pPerimeterMap)
        m_pPerimeterMap.reset(new CImageSTM(*pSource->m_pPerimeterMap));
    m_bActive = pSource->m_bActive;
    m_iDrawnWidth = pSource->m_iDrawnWidth;
    m_iDrawnHeight = pSource->m_iDrawnHeight;
    m_strName = pSource->m_strName;
}

CGraphicLayerPerimeters::~CGraphicLayerPerimeters() = default;

void CGraphicLayerPerimeters::Draw(CDC*, SIZE size, int, int, int)
{
    if (!m_bActive || !m_pPerimeterMap)
        return;
    m_iDrawnWidth = size.cx;
    m_iDrawnHeight = size.cy;
}

void CGraphicLayerPerimeters::Reset()
{
    m_iPointCount = -1;
}

bool CGraphicLayerPerimeters::IsBorderPixel(int column, int row, const CImageSTM* pGrainImage)
{
    if (!pGrainImage || !IsInImage(pGrainImage, column, row))
        return false;
    const int value = LabelAt(pGrainImage, column, row);
    if (value == CImageSTM::LABEL_BACKGROUND)
        return false;
    const bool bOnEdge = column == 0 || row == 0 || column == pGrainImage->GetColumns() - 1 ||
                         row == pGrainImage->GetRows() - 1;
    for (const auto& step : SPREAD_STEPS)
    {
        // Inside the image only the four direct neighbours count.
        if (!bOnEdge && step[0] != 0 && step[1] != 0)
            continue;
        const int c = column + step[0];
        const int r = row + step[1];
        if (IsInImage(pGrainImage, c, r) && LabelAt(pGrainImage, c, r) != value)
            return true;
    }
    return false;
}

int CGraphicLayerPerimeters::GetNeighbourCode(int column, int row, const CImageSTM* pGrainImage, int label)
{
    int code = 0;
    for (int bit = 0; bit < 8; bit++)
        if (BelongsToGrain(pGrainImage, column + CODE_STEPS[bit][0], row + CODE_STEPS[bit][1], label))
            code |= 1 << bit;
    return code;
}

void CGraphicLayerPerimeters::TracePerimeter(const CImageSTM* pGrainImage, int column, int row, int label,
                                             bool bRecordRect)
{
    CMx<double>& map = m_pPerimeterMap->m_mxData;
    std::vector<std::pair<int, int>> work;
    RECT rect = {column, row, column, row};
    map[row][column] = label;
    work.emplace_back(column, row);
    while (!work.empty())
    {
        const auto [c0, r0] = work.back();
        work.pop_back();
        for (const auto& step : SPREAD_STEPS)
        {
            const int c = c0 + step[0];
            const int r = r0 + step[1];
            if (!IsInImage(pGrainImage, c, r) || map[r][c] != CImageSTM::LABEL_BACKGROUND ||
                LabelAt(pGrainImage, c, r) == CImageSTM::LABEL_BACKGROUND)
                continue;
            map[r][c] = IsBorderPixel(c, r, pGrainImage) ? label : MAP_INSIDE;
            work.emplace_back(c, r);
            rect.top = std::min<LONG>(rect.top, r);
            rect.right = std::max<LONG>(rect.right, c);
            rect.bottom = std::max<LONG>(rect.bottom, r);
        }
    }
    if (bRecordRect)
        m_arrGrainRects.push_back(rect);
}

bool CGraphicLayerPerimeters::FindPerimeters(CImageSTM* pGrainImage, bool bEnabled, int label)
{
    if (!pGrainImage)
        return false;
    if (label == -1)
        m_arrGrainRects.clear();
    try
    {
        if (!m_pPerimeterMap)
            m_pPerimeterMap = std::make_unique<CImageSTM>();
        const int rows = pGrainImage->GetRows();
        const int columns = pGrainImage->GetColumns();
        m_pPerimeterMap->SetSize(rows, columns);
        m_pPerimeterMap->SetXAmplitude(pGrainImage->GetXAmplitude());
        m_pPerimeterMap->SetYAmplitude(pGrainImage->GetYAmplitude());
        for (int r = 0; r < rows; r++)
            for (int c = 0; c < columns; c++)
                m_pPerimeterMap->m_mxData[r][c] = CImageSTM::LABEL_BACKGROUND;
        if (!bEnabled)
            return false;
        for (int c = 0; c < columns; c++)
            for (int r = 0; r < rows; r++)
            {
                const int value = LabelAt(pGrainImage, c, r);
                if (label != -1)
                {
                    if (value == label && IsBorderPixel(c, r, pGrainImage))
                    {
                        TracePerimeter(pGrainImage, c, r, label, false);
                        return true;
                    }
                }
                else if (m_pPerimeterMap->m_mxData[r][c] == CImageSTM::LABEL_BACKGROUND &&
                         IsBorderPixel(c, r, pGrainImage))
                    TracePerimeter(pGrainImage, c, r, value, true);
            }
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphicLayerPerimeters::FindPerimeters] Out of memory tracing the outlines");
        m_pPerimeterMap.reset();
        return false;
    }
    return !m_arrGrainRects.empty();
}

CMeasure CGraphicLayerPerimeters::GetPerimeterLength(const PerimeterStep_t* pSteps, CImageSTM* pGrainImage,
                                                     double* pLengths, int nLengths, CString* pUnit,
                                                     int label, bool bShowProgress) const
{
    if (!pGrainImage || !pSteps)
        return CMeasure(-1.0, UNIT_TEXT_ERROR);
    CWaitCursor wait;
    const int rows = pGrainImage->GetRows();
    const int columns = pGrainImage->GetColumns();
    const double dx = columns > 0 ? pGrainImage->GetXAmplitudeInUnit(UNIT_TEXT_ANGSTROM) / columns : 0.0;
    const double dy = rows > 0 ? pGrainImage->GetYAmplitudeInUnit(UNIT_TEXT_ANGSTROM) / rows : 0.0;
    const double dd = std::sqrt(dx * dx + dy * dy);
    std::unique_ptr<CProgressInterface> pProgress(bShowProgress ? MakeProgress("Finding Perimeters", columns)
                                                                : nullptr);
    double lfWidths = 0.0;
    double lfHeights = 0.0;
    double lfDiagonals = 0.0;
    for (int c = 0; c < columns; c++)
    {
        for (int r = 0; r < rows; r++)
        {
            if (!BelongsToGrain(pGrainImage, c, r, label))
                continue;
            const PerimeterStep_t& step = pSteps[GetNeighbourCode(c, r, pGrainImage, label) & 0xFF];
            const int index = CImageSTM::LABEL_FIRST_REGION - LabelAt(pGrainImage, c, r);
            if (pLengths && index >= 0 && index < nLengths)
                pLengths[index] += step.a * dx + step.b * dy + step.c * dd;
            lfWidths += step.a;
            lfHeights += step.b;
            lfDiagonals += step.c;
        }
        StepProgress(pProgress.get());
    }
    if (pUnit)
        *pUnit = UNIT_TEXT_ANGSTROM;
    return CMeasure(lfWidths * dx + lfHeights * dy + lfDiagonals * dd, UNIT_TEXT_ANGSTROM).GetNormalized();
}
