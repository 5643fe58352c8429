#include "process/DialogFlooding.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "controls/NumericColorEdit.h"
#include "data/GraphicLayerCenters.h"
#include "data/ImageSTM.h"
#include "data/STMPalette.h"
#include "foundation/GeometryHelpers.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/ProgressInterface.h"
#include "foundation/RealPoint.h"
#include "foundation/Rounding.h"
#include "foundation/UnitTexts.h"
#include "platform/ui/WaitCursor.h"
#include "platform/win/LogSink.h"
#include "process/ImageSTMFlooded.h"
#include "resources/Resource.h"

namespace
{
// The perimeter a pixel adds for the codes of its same-feature neighbours, in pixel widths,
// heights and diagonals.
struct PerimeterStepRow_t
{
    PerimeterStep_t step;
    std::vector<int> codes;
};

const PerimeterStepRow_t PERIMETER_STEP_ROWS[] = {
    {{0, 0, 0}, {90, 91, 94, 95, 122, 123, 126, 127, 218, 219, 222, 223, 250, 251, 254, 255}},
    {{0, 0, 0.5}, {93, 115, 119, 125, 186, 187, 190, 191, 206, 207, 221, 238, 239, 243, 247, 253}},
    {{0, 0, 1}, {46, 47, 116, 117, 147, 151, 174, 175, 179, 183, 189, 201, 205, 231, 233, 237, 244, 245}},
    {{0, 0, 1.5}, {7, 39, 41, 45, 135, 148, 149, 167, 169, 173, 180, 181, 224, 225, 228, 229}},
    {{0, 0, 2}, {0, 1, 4, 5, 32, 33, 36, 37, 128, 129, 132, 133, 160, 161, 164, 165}},
    {{0, 0.5, 0.25}, {78, 79, 83, 87, 110, 111, 114, 118, 202, 203, 211, 215, 234, 235, 242, 246}},
    {{0, 0.5, 0.75},
     {42, 43, 73, 77, 84, 85, 103, 105, 109, 146, 150, 170, 171, 178, 182, 199, 212, 213, 227, 230}},
    {{0, 0.5, 1.25}, {35, 38, 97, 100, 101, 131, 134, 163, 166, 193, 196, 197}},
    {{0, 1, 0}, {74, 75, 82, 86, 106, 107, 210, 214}},
    {{0, 1, 0.5}, {71, 99, 102, 195, 198, 226}},
    {{0, 1, 1}, {2, 34, 64, 65, 68, 69, 130, 162}},
    {{0, 1.5, 0.25}, {67, 70, 98, 194}},
    {{0, 2, 0}, {66}},
    {{0.5, 0, 0.25}, {58, 59, 62, 63, 89, 92, 121, 124, 154, 155, 158, 159, 217, 220, 249, 252}},
    {{0.5, 0, 0.75},
     {14, 15, 19, 23, 51, 55, 61, 112, 113, 142, 143, 157, 185, 188, 200, 204, 232, 236, 240, 241}},
    {{0.5, 0, 1.25}, {13, 21, 44, 52, 53, 137, 141, 145, 168, 172, 176, 177}},
    {{0.5, 0.5, 0.5}, {10, 11, 18, 22, 50, 54, 72, 76, 80, 81, 104, 108, 138, 139, 208, 209}},
    {{0.5, 1, 0.75}, {3, 6, 96, 192}},
    {{1, 0, 0}, {26, 27, 30, 31, 88, 120, 216, 248}},
    {{1, 0, 0.5}, {29, 57, 60, 153, 156, 184}},
    {{1, 0, 1}, {8, 12, 16, 17, 48, 49, 136, 140}},
    {{1, 0.5, 0.75}, {9, 20, 40, 144}},
    {{1.5, 0, 0.25}, {25, 28, 56, 152}},
    {{2, 0, 0}, {24}},
};

// What changes with the flooding type: names, texts and the water colour.
struct FloodingTypeTexts_t
{
    const char* pszName;
    const char* pszFindText;
    const char* pszNumberLabel;
    const char* pszAreaLabel;
    const char* pszVolumeLabel;
    const char* pszShowAllText;
    const char* pszFillText;
    const char* pszPaletteFile;
    int iWaterIndex;
    PALETTEENTRY waterColour;
};

const FloodingTypeTexts_t FLOODING_TYPES[] = {
    {"Holes",
     "Find Holes",
     "Number of Holes",
     "Holes area",
     "Holes volume",
     "Show All Holes",
     "Include hills in holes",
     "Blue.lut",
     255,
     {255, 0, 0, 0}},
    {"Hills",
     "Find Hills",
     "Number of Hills",
     "Hills area",
     "Hills volume",
     "Show All Hills",
     "Include holes in hills",
     "Red.lut",
     0,
     {0, 0, 255, 0}},
    {"Intervals",
     "Find Interval",
     "Number of Sections",
     "Sections area",
     "Sections volume",
     "Show All Sections",
     "Include sections",
     "Green.lut",
     255,
     {0, 255, 0, 0}},
};

const FloodingTypeTexts_t* GetTypeTexts(int iType)
{
    if (iType < 0 || iType >= static_cast<int>(std::size(FLOODING_TYPES)))
        return nullptr;
    return &FLOODING_TYPES[iType];
}

CString FormatMeasure(const char* pszFormat, const CMeasure& measure)
{
    CString text;
    text.Format(pszFormat, measure.GetValue(""), measure.GetUnit().GetString());
    return text;
}

// The unit between the first "(" and the first ")" of a label.
CString UnitOfLabel(const CString& label)
{
    const int open = label.Find('(');
    const int close = label.Find(')');
    if (open < 0 || close <= open)
        return CString();
    return label.Mid(open + 1, close - open - 1);
}

bool IsBackground(const CImageSTM* pImage, int row, int column)
{
    return pImage->m_mxData[row][column] == CImageSTM::LABEL_BACKGROUND;
}
} // namespace

CDialogFlooding::CDialogFlooding(CWnd* pParentView, const CImageSTM* pImage)
    : CDialogResizing(IDD_DIALOG_FLOODING, pParentView), m_pParentView(pParentView),
      m_pCentersLayer(std::make_unique<CGraphicLayerCenters>(LAYER_NAME_CENTERS)),
      m_pPerimetersLayer(std::make_unique<CGraphicLayerPerimeters>(LAYER_NAME_PERIMETERS))
{
    m_pCentersLayer->SetActive(FALSE);
    m_pPerimetersLayer->SetActive(FALSE);
    InitPerimeterSteps();
    m_pImage = std::make_unique<CImageSTM>(pImage);
    m_pImage->NormalizeZUnit();
    m_pFloodedImage = std::make_unique<CImageSTMFlooded>(pImage);
    m_pFloodedImage->NormalizeZUnit();

    const CMeasure zAmplitude = m_pImage->GetZAmplitude();
    m_fZAmplitude = static_cast<float>(zAmplitude.GetValue(""));
    if (m_pImage->IsRelativeZ())
        m_lfMaxHeight = zAmplitude.GetValue("") / 2.0;
    else
    {
        m_lfMaxHeight = m_pImage->GetMinimum() + zAmplitude.GetValue("") / 2.0;
        m_lfMinHeight = m_pImage->GetMinimum();
    }

    const int rows = m_pImage->GetRows();
    const int columns = m_pImage->GetColumns();
    const CMeasure xAmplitude = m_pImage->GetXAmplitude();
    const CMeasure yAmplitude = m_pImage->GetYAmplitude();
    CMeasure pixelArea;
    if (m_pImage->Has3dModesSettings())
        pixelArea = (xAmplitude / std::max(columns, 1)) * (yAmplitude / std::max(rows, 1));
    else
        pixelArea = CMeasure(xAmplitude.GetValue(UNIT_TEXT_ANGSTROM) / std::max(columns, 1) *
                                 yAmplitude.GetValue(UNIT_TEXT_ANGSTROM) / std::max(rows, 1),
                             UNIT_TEXT_SQUARE_ANGSTROM);
    const int n = std::min(rows, columns) * 5 / 128;
    const CMeasure minSize = pixelArea * (static_cast<double>(n) * n / 100.0);
    const CString areaUnit = (xAmplitude * yAmplitude).GetNormalized().GetUnit();
    m_measPixelArea = CMeasure(pixelArea.GetValue(areaUnit.GetString()), areaUnit);
    m_measMinSize = CMeasure(minSize.GetValue(areaUnit.GetString()), areaUnit);
    SetTypeTexts();
    DeclareTemplate();
}

CDialogFlooding::~CDialogFlooding()
{
    m_previewActual.SetGraph(nullptr);
    m_previewFlooded.SetGraph(nullptr);
    m_previewFlooded.SetLayers(nullptr);
    CImageSTM::FreeRegionResults(&m_results);
}

CMeasure CDialogFlooding::GetMinSize() const
{
    // The label shows the unit of m_measMinSize; the edit keeps its value past its window.
    return m_pEditMinSize ? CMeasure(m_pEditMinSize->GetValue(), m_measMinSize.GetUnit()) : m_measMinSize;
}

void CDialogFlooding::InitPerimeterSteps()
{
    for (const PerimeterStepRow_t& row : PERIMETER_STEP_ROWS)
        for (int code : row.codes)
            m_arrPerimeterSteps[code] = row.step;
}

void CDialogFlooding::GetPerimeterStep(int code, double* pA, double* pB, double* pC) const
{
    const PerimeterStep_t& step = m_arrPerimeterSteps[code & 0xFF];
    *pA = step.a;
    *pB = step.b;
    *pC = step.c;
}

void CDialogFlooding::SetPerimeterStep(int code, double a, double b, double c)
{
    m_arrPerimeterSteps[code & 0xFF] = {a, b, c};
}

CString CDialogFlooding::GetFloodingTypeName() const
{
    const FloodingTypeTexts_t* pTexts = GetTypeTexts(m_iFloodingType);
    return pTexts ? CString(pTexts->pszName) : CString();
}

CMeasure CDialogFlooding::GetMinHeight() const
{
    return CMeasure(m_lfMinHeight, UnitOfLabel(m_strMinHeightLabel));
}

CMeasure CDialogFlooding::GetMaxHeight() const
{
    return CMeasure(m_lfMaxHeight, UnitOfLabel(m_strMaxHeightLabel));
}

void CDialogFlooding::SetFloodingType(int iType)
{
    m_iPreviousFloodingType = m_iFloodingType;
    m_iFloodingType = iType;
}

void CDialogFlooding::SetTypeTexts()
{
    const CString zUnit = m_pImage->GetZAmplitude().GetUnit();
    m_strMaxHeightLabel = "Max. Height (" + zUnit + "):";
    m_strMinHeightLabel = "Min. Height (" + zUnit + "):";
    const FloodingTypeTexts_t* pTexts = GetTypeTexts(m_iFloodingType);
    if (!pTexts)
        return;
    m_strNumberLabel = pTexts->pszNumberLabel;
    m_strAreaLabel = pTexts->pszAreaLabel;
    m_strVolumeLabel = pTexts->pszVolumeLabel;
    m_strShowAllText = pTexts->pszShowAllText;
    m_strFillText = pTexts->pszFillText;
}

void CDialogFlooding::GetLevels(double* pLevels) const
{
    switch (m_iFloodingType)
    {
    case CImageSTM::FLOOD_HOLES:
        pLevels[0] = m_lfMaxHeight;
        pLevels[1] = 0.0;
        break;
    case CImageSTM::FLOOD_HILLS:
        pLevels[0] = m_lfMinHeight;
        pLevels[1] = 0.0;
        break;
    default:
        pLevels[0] = m_lfMinHeight;
        pLevels[1] = m_lfMaxHeight;
        break;
    }
    if (m_pImage->IsRelativeZ())
    {
        pLevels[0] += m_pImage->GetMinimum();
        pLevels[1] += m_pImage->GetMinimum();
    }
}

double CDialogFlooding::GetWaterLevel() const
{
    const double lfLevel = m_iFloodingType == CImageSTM::FLOOD_HOLES ? m_lfMaxHeight : m_lfMinHeight;
    return m_pImage->IsRelativeZ() ? lfLevel + m_pImage->GetMinimum() : lfLevel;
}

void CDialogFlooding::AbandonCalculation(const char* pszMessage, int nFeatures)
{
    CImageSTM::FreeRegionResults(&m_results);
    m_nFeatures = nFeatures;
    m_bCanShowHistograms = false;
    m_bCanShowDepthHistograms = false;
    ShowMessageBox(pszMessage, MB_ICONERROR);
}

void CDialogFlooding::Calculate(bool)
{
    CImageSTM::FreeRegionResults(&m_results);
    SetTypeTexts();
    if (!GetTypeTexts(m_iFloodingType))
    {
        LogMessage("[CDialogFlooding::Calculate] Unknown flooding type %d", m_iFloodingType);
        return;
    }
    double levels[2];
    GetLevels(levels);
    const int iMinimumPixels =
        m_measPixelArea.GetValue("") > 0
            ? RoundToNearestInt(m_measMinSize.GetValue("") / m_measPixelArea.GetValue(""))
            : 0;
    CWaitCursor wait;
    try
    {
        auto pWork = std::make_unique<CImageSTM>(m_pImage.get());
        if (pWork->GetRows() != m_pImage->GetRows() || pWork->GetColumns() != m_pImage->GetColumns())
        {
            AbandonCalculation(MESSAGE_NO_MEMORY, 0);
            return;
        }
        pWork->SetZAmplitude(CMeasure(1.0, UNIT_TEXT_ARBITRARY));
        int iMarked = 0;
        m_pImage->MarkThreshold(&iMarked, levels, pWork.get(), m_iFloodingType);

        const int n = pWork->FindHoles(m_bIgnoreBorders != FALSE, iMinimumPixels, iMarked, true);
        if (n == CImageSTM::FIND_HOLES_NO_MEMORY)
        {
            AbandonCalculation(MESSAGE_NO_MEMORY, 0);
            return;
        }
        m_nFeatures = n;
        if (n < 0)
        {
            AbandonCalculation(MESSAGE_TOO_MANY_HOLES, n);
            return;
        }
        CIniFile* pIniFile = GetIniFile();
        const bool bTwoColours =
            pIniFile && pIniFile->GetBool(SECTION_REPRESENTATION_SETTINGS, KEY_TWO_COLORS_PALETTE);
        if (m_iFloodingType == CImageSTM::FLOOD_HOLES && !bTwoColours)
            pWork->SetMinimum(CImageSTM::LABEL_MARKED - n);
        if (m_bFillHolesInHoles)
            FillEnclosedRegions(pWork.get());

        CMeasure totalArea;
        CMeasure totalVolume;
        double lfAreaPercent = 0.0;
        if (!pWork->FindAreasVolumesHeights(m_pImage.get(), m_iFloodingType, n, &m_results, &totalArea,
                                            &lfAreaPercent, &totalVolume, levels[0]))
        {
            AbandonCalculation(MESSAGE_NO_MEMORY, 0);
            return;
        }
        m_pCentersLayer->SetNumberOfCenters(n);
        pWork->GetRegionCentroids(m_pCentersLayer->GetCenters(), n);
        m_pPerimetersLayer->FindPerimeters(pWork.get(), n != 0, -1);
        m_pFloodedImage->SetLabelImage(new CImageSTM(pWork.get()));
        m_pFloodedImage->SetFloodingType(m_iFloodingType);

        UpdateFirstNeighboursDistance(pWork.get(), n);
        m_strNumberOfFeatures.Format("%i", n);
        m_strArea.Format("%g %s (%.2lf%%)", totalArea.GetValue(""), totalArea.GetUnit().GetString(),
                         lfAreaPercent);
        m_strVolume = m_iFloodingType == CImageSTM::FLOOD_SECTIONS ? CString(TEXT_NOT_CALCULATED)
                                                                   : FormatMeasure("%g %s", totalVolume);
        UpdatePerimeterTexts(totalArea, -1, "%g %s");

        m_pFloodedImage->CopyPixelsFrom(pWork.get());
        ApplyFloodedPalette(bTwoColours, pWork.get(), levels[0]);
        m_pFloodedImage->UpdateZAmplitude();
        UpdateBearingRatio(totalArea, lfAreaPercent);

        m_bCanCreateResults = true;
        m_bCanShowHistograms = n >= 2;
        m_bCanShowDepthHistograms = n >= 2 && m_iFloodingType != CImageSTM::FLOOD_SECTIONS;
        m_nSelectedFeature = -1;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CDialogFlooding::Calculate] Out of memory flooding \"%s\"",
                   m_pImage->GetTitle().GetString());
        AbandonCalculation(MESSAGE_NO_MEMORY, 0);
    }
}

void CDialogFlooding::UpdateFirstNeighboursDistance(CImageSTM* pLabelImage, int n)
{
    std::vector<double> x(n);
    std::vector<double> y(n);
    const CRealPoint* pCenters = m_pCentersLayer->GetCenters();
    for (int k = 0; k < n; k++)
    {
        x[k] = pLabelImage->GetXPosition(static_cast<int>(pCenters[k].x * pLabelImage->GetColumns()), false)
                   .GetValue(UNIT_TEXT_ANGSTROM);
        y[k] = pLabelImage->GetYPosition(static_cast<int>(pCenters[k].y * pLabelImage->GetRows()), false)
                   .GetValue(UNIT_TEXT_ANGSTROM);
    }
    const double lfDistance = GetMeanNearestNeighbourDistance(x.data(), y.data(), n);
    const CMeasure distance(lfDistance,
                            pLabelImage->Has3dModesSettings() ? UNIT_TEXT_ARBITRARY : UNIT_TEXT_ANGSTROM);
    m_strNeighbours = FormatMeasure("%g %s", distance.GetNormalized());
}

void CDialogFlooding::UpdatePerimeterTexts(const CMeasure& totalArea, int label, const char* pszFormat)
{
    if (!m_bViewPerimeters)
    {
        m_strPerimeters = TEXT_NOT_CALCULATED;
        m_strAreaPerimeterRatio = TEXT_NOT_CALCULATED;
        return;
    }
    CImageSTM* pLabelImage = m_pFloodedImage->GetLabelImage();
    // Only a measure of every feature fills the record; one feature's outline was counted there.
    double* pLengths = label == -1 ? m_results.m_pPerimeter : nullptr;
    CMeasure perimeter = m_pPerimetersLayer->GetPerimeterLength(m_arrPerimeterSteps, pLabelImage, pLengths,
                                                                pLengths ? std::max(m_nFeatures, 0) : 0,
                                                                &m_results.m_strPerimeterUnit, label, true);
    m_pPerimetersLayer->Reset();
    const bool b3dModes = m_pImage->Has3dModesSettings();
    if (b3dModes && perimeter.GetValue("") < 0)
        perimeter = CMeasure(-perimeter.GetValue(""), UNIT_TEXT_ARBITRARY);
    m_strPerimeters = FormatMeasure(pszFormat, perimeter.GetNormalized());
    CMeasure ratio;
    if (b3dModes)
        ratio = CMeasure(totalArea.GetValue("") / perimeter.GetValue(""), UNIT_TEXT_ARBITRARY);
    else
        ratio =
            CMeasure(totalArea.GetValue(UNIT_TEXT_SQUARE_ANGSTROM) / perimeter.GetValue(UNIT_TEXT_ANGSTROM),
                     UNIT_TEXT_ANGSTROM);
    m_strAreaPerimeterRatio = FormatMeasure(pszFormat, ratio.GetNormalized());
}

void CDialogFlooding::ApplyFloodedPalette(bool bTwoColours, const CImageSTM* pLabelImage, double lfLevel)
{
    const FloodingTypeTexts_t* pTexts = GetTypeTexts(m_iFloodingType);
    if (bTwoColours)
    {
        CSTMPalette palette;
        if (palette.Load(AppendPathName(CSTMPalette::GetPaletteFolder(), pTexts->pszPaletteFile)))
            m_pFloodedImage->SetPalette(&palette);
        else if (m_pImage->GetPalette())
            m_pFloodedImage->SetPalette(m_pImage->GetPalette());
        else
            m_pFloodedImage->LoadDefaultPalette();
        return;
    }
    for (int r = 0; r < m_pFloodedImage->GetRows(); r++)
        for (int c = 0; c < m_pFloodedImage->GetColumns(); c++)
            m_pFloodedImage->m_mxData[r][c] =
                IsBackground(pLabelImage, r, c) ? lfLevel : m_pImage->m_mxData[r][c];
    m_pFloodedImage->SetPalette(m_pImage->GetPalette());
    if (CSTMPalette* pPalette = m_pFloodedImage->GetPalette())
        pPalette->SetPaletteEntry(pTexts->iWaterIndex, pTexts->waterColour);
}

void CDialogFlooding::FillEnclosedRegions(CImageSTM* pLabelImage)
{
    const int rows = pLabelImage->GetRows();
    const int columns = pLabelImage->GetColumns();
    std::vector<BYTE> seen(static_cast<size_t>(rows) * columns, 0);
    std::unique_ptr<CProgressInterface> pProgress(MakeProgress("Filling holes/hills", columns / 50));
    for (int c = 0; c < columns; c++)
    {
        int state = 0;
        int label = CImageSTM::LABEL_BACKGROUND;
        int startRow = -1;
        for (int r = 0; r < rows; r++)
        {
            const bool bBackground = IsBackground(pLabelImage, r, c);
            const BYTE bSeen = seen[static_cast<size_t>(r) * columns + c];
            if (state == 0)
            {
                if (!bBackground)
                {
                    label = static_cast<int>(pLabelImage->m_mxData[r][c]);
                    state = 1;
                }
            }
            else if (state == 1)
            {
                if (bBackground && !bSeen)
                {
                    startRow = r;
                    state = 2;
                }
            }
            else if (!bBackground && pLabelImage->m_mxData[r][c] == label &&
                     !seen[static_cast<size_t>(startRow) * columns + c])
            {
                FillEnclosedRegion(pLabelImage, c, startRow, label, seen.data());
                state = 1;
            }
            else if (!bBackground || bSeen)
                state = 0;
        }
        if ((c + 1) % 50 == 0)
            StepProgress(pProgress.get());
    }
}

bool CDialogFlooding::FillEnclosedRegion(CImageSTM* pLabelImage, int column, int row, int label, BYTE* pSeen)
{
    const int rows = pLabelImage->GetRows();
    const int columns = pLabelImage->GetColumns();
    auto seenAt = [&](int c, int r) -> BYTE& { return pSeen[static_cast<size_t>(r) * columns + c]; };
    std::vector<std::pair<int, int>> region;
    region.emplace_back(column, row);
    seenAt(column, row) = 1;
    bool bEnclosed = true;
    for (size_t next = 0; next < region.size() && bEnclosed; next++)
    {
        const auto [c0, r0] = region[next];
        if (c0 == 0 || r0 == 0 || c0 == columns - 1 || r0 == rows - 1)
        {
            bEnclosed = false;
            break;
        }
        for (int dr = -1; dr <= 1 && bEnclosed; dr++)
            for (int dc = -1; dc <= 1; dc++)
            {
                const int c = c0 + dc;
                const int r = r0 + dr;
                if ((dc == 0 && dr == 0) || c < 0 || r < 0 || c >= columns || r >= rows)
                    continue;
                if (!IsBackground(pLabelImage, r, c))
                {
                    if (pLabelImage->m_mxData[r][c] != label)
                    {
                        bEnclosed = false;
                        break;
                    }
                    continue;
                }
                // Background already met by a search that failed belongs to an open region.
                if (seenAt(c, r) == 2)
                {
                    bEnclosed = false;
                    break;
                }
                if (seenAt(c, r) == 0)
                {
                    seenAt(c, r) = 1;
                    region.emplace_back(c, r);
                }
            }
    }
    for (const auto& [c, r] : region)
    {
        if (bEnclosed)
            pLabelImage->m_mxData[r][c] = label;
        seenAt(c, r) = bEnclosed ? 1 : 2;
    }
    return bEnclosed;
}

void CDialogFlooding::UpdateBearingRatio(const CMeasure& area, double lfAreaPercent)
{
    const CImageSTM* pLabelImage = m_pFloodedImage->GetLabelImage();
    // Without a feature the formula would divide by an area percent of 0.
    if (!pLabelImage || lfAreaPercent <= 0.0 || pLabelImage->GetRows() != m_pImage->GetRows() ||
        pLabelImage->GetColumns() != m_pImage->GetColumns())
    {
        m_strBearingRatio = TEXT_BEARING_NOT_CALCULATED;
        return;
    }
    const double lfShift = m_pImage->IsRelativeZ() ? m_pImage->GetMinimum() : 0.0;
    const double lfMax = m_lfMaxHeight + lfShift;
    const double lfMin = m_lfMinHeight + lfShift;
    CImageSTM clipped(m_pImage.get());
    for (int r = 0; r < clipped.GetRows(); r++)
        for (int c = 0; c < clipped.GetColumns(); c++)
        {
            if (!IsBackground(pLabelImage, r, c))
                continue;
            double& v = clipped.m_mxData[r][c];
            if (m_iFloodingType != CImageSTM::FLOOD_HILLS && v > lfMax)
                v = lfMax;
            if (m_iFloodingType != CImageSTM::FLOOD_HOLES && v < lfMin)
                v = lfMin;
        }
    const CMeasure clippedSurface = clipped.GetSurfaceArea();
    const CMeasure surface = m_pImage->GetSurfaceArea();
    const CMeasure bearing =
        clippedSurface - (area * ((100.0 - lfAreaPercent) / lfAreaPercent)).GetNormalized();
    // Both surfaces in one unit, whatever prefixes their normalisation chose.
    const double lfSurface = surface.GetValue("");
    const double lfBearing = bearing.GetValue(surface.GetUnit().GetString());
    m_strBearingRatio.Format("%g %s (%.2lf%%)", bearing.GetValue(""), bearing.GetUnit().GetString(),
                             lfSurface != 0.0 ? lfBearing / lfSurface * 100.0 : 0.0);
}

void CDialogFlooding::SelectFeature(int label)
{
    CImageSTM* pLabelImage = m_pFloodedImage->GetLabelImage();
    if (!pLabelImage)
        return;
    const int rows = pLabelImage->GetRows();
    const int columns = pLabelImage->GetColumns();
    CIniFile* pIniFile = GetIniFile();
    const bool bTwoColours =
        pIniFile && pIniFile->GetBool(SECTION_REPRESENTATION_SETTINGS, KEY_TWO_COLORS_PALETTE);
    const double lfLevel = GetWaterLevel();
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < columns; c++)
        {
            double& value = pLabelImage->m_mxData[r][c];
            if (value != label && value != CImageSTM::LABEL_BACKGROUND)
            {
                value = CImageSTM::LABEL_BACKGROUND;
                if (bTwoColours)
                    m_pFloodedImage->m_mxData[r][c] = 4095;
            }
            if (!bTwoColours)
                m_pFloodedImage->m_mxData[r][c] = value == label ? m_pImage->m_mxData[r][c] : lfLevel;
        }
    if (!bTwoColours)
        m_pFloodedImage->UpdateLimits();
    m_nSelectedFeature = CImageSTM::LABEL_FIRST_REGION - label;
    m_nFeatures = 1;
    m_bCanShowHistograms = false;
    m_bCanShowDepthHistograms = false;

    const double lfPercent =
        static_cast<double>(pLabelImage->CountValue(label)) / (static_cast<double>(rows) * columns) * 100.0;
    const CMeasure area =
        ((m_pImage->GetYAmplitude() * m_pImage->GetXAmplitude()) * (lfPercent / 100.0)).GetNormalized();
    m_strArea.Format("%.2lf %s (%.2lf%%)", area.GetValue(""), area.GetUnit().GetString(), lfPercent);
    const double lfVolumeLevel = m_iFloodingType == CImageSTM::FLOOD_HOLES ? m_lfMaxHeight : m_lfMinHeight;
    CMeasure volume;
    m_pImage->GetFloodedVolume(
        &volume, pLabelImage,
        CMeasure(lfVolumeLevel + (m_pImage->IsRelativeZ() ? m_pImage->GetMinimum() : 0.0),
                 m_pImage->GetZAmplitude().GetUnit()),
        m_iFloodingType);
    m_strVolume = FormatMeasure("%.2lf %s", volume.GetNormalized());
    m_pPerimetersLayer->FindPerimeters(pLabelImage, true, label);
    UpdatePerimeterTexts(area, label, "%.2lf %s");
    m_strNumberOfFeatures.Format("%d", 1);
    m_strNeighbours = TEXT_NOT_CALCULATED;
    UpdateBearingRatio(area, lfPercent);
}

CImageHeader* CDialogFlooding::CreateFloodingInfoHeader() const
{
    CImageHeader* pHeader = new (std::nothrow) CImageHeader;
    if (!pHeader)
        return nullptr;
    pHeader->SetMeasure(SECTION_FLOODING_INFO, "Flooding Min. Size", GetMinSize());
    if (m_iFloodingType != CImageSTM::FLOOD_HOLES)
        pHeader->SetMeasure(SECTION_FLOODING_INFO, "Flooding Min. Height", GetMinHeight());
    if (m_iFloodingType != CImageSTM::FLOOD_HILLS)
        pHeader->SetMeasure(SECTION_FLOODING_INFO, "Flooding Max. Height", GetMaxHeight());
    return pHeader;
}

void CDialogFlooding::WriteFloodingParameters(CParametersFile* pHeader) const
{
    const FloodingTypeTexts_t* pTexts = GetTypeTexts(m_iFloodingType);
    if (!pHeader || !pTexts)
        return;
    pHeader->SetString(SECTION_FLOODING_PARAMETERS, "Min Size", FormatMeasure("%.2lf %s", GetMinSize()));
    if (m_iFloodingType != CImageSTM::FLOOD_HILLS)
        pHeader->SetString(SECTION_FLOODING_PARAMETERS, "Flooding Maximum Height",
                           FormatMeasure("%.2lf %s", GetMaxHeight()));
    if (m_iFloodingType != CImageSTM::FLOOD_HOLES)
        pHeader->SetString(SECTION_FLOODING_PARAMETERS, "Flooding Minimum Height",
                           FormatMeasure("%.2lf %s", GetMinHeight()));
    pHeader->SetString(SECTION_FLOODING_PARAMETERS, "Flooding Type", pTexts->pszFindText);
}

CString CDialogFlooding::GetFeatureTable() const
{
    const bool bPerimeters = m_bViewPerimeters != FALSE;
    const bool bCenters = m_bViewCenters != FALSE;
    const CMeasure xAmplitude = m_pFloodedImage->GetXAmplitude();
    const CMeasure yAmplitude = m_pFloodedImage->GetYAmplitude();
    CString table;
    table.Format("Flodding Information: %s\r\n", GetFloodingTypeName().GetString());
    table.AppendFormat(
        "Index\tArea[%s]\tVolume[%s]\tPerimeter[%s]\tAverage Height[%s]\tMaximum Height[%s]\tNum "
        "Points\tX[%s]\tY[%s]\r\n",
        m_results.m_strAreaUnit.GetString(), m_results.m_strVolumeUnit.GetString(),
        bPerimeters ? m_results.m_strPerimeterUnit.GetString() : "",
        m_results.m_strAverageHeightUnit.GetString(), m_results.m_strMaximumHeightUnit.GetString(),
        bCenters ? xAmplitude.GetUnit().GetString() : "", bCenters ? yAmplitude.GetUnit().GetString() : "");
    if (!m_results.m_pArea)
        return table;
    const bool bOneSelected = m_nFeatures == 1 && m_nSelectedFeature != -1;
    const int first = bOneSelected ? m_nSelectedFeature : 0;
    const int last = bOneSelected ? m_nSelectedFeature + 1 : m_nFeatures;
    const CRealPoint* pCenters = m_pCentersLayer->GetCenters();
    const int nCenters = m_pCentersLayer->GetNumberOfCenters();
    const CMeasure xOffset = m_pFloodedImage->GetXOffset();
    const CMeasure yOffset = m_pFloodedImage->GetYOffset();
    for (int k = first; k < last; k++)
    {
        double x = 0.0;
        double y = 0.0;
        if (bCenters && k < nCenters)
        {
            x = xOffset.GetValue(xAmplitude.GetUnit().GetString()) +
                (1.0 - pCenters[k].x) * xAmplitude.GetValue("");
            y = yOffset.GetValue(yAmplitude.GetUnit().GetString()) + pCenters[k].y * yAmplitude.GetValue("");
        }
        table.AppendFormat("%i\t%lf\t%lf\t%lf\t%lf\t%lf\t%i\t%lf\t%lf\r\n", k + 1, m_results.m_pArea[k],
                           m_results.m_pVolume[k], bPerimeters ? m_results.m_pPerimeter[k] : 0.0,
                           m_results.m_pAverageHeight[k], m_results.m_pMaximumHeight[k],
                           m_results.m_pNumPoints[k], x, y);
    }
    return table;
}
