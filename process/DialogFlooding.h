#pragma once

#include <memory>

#include "data/FloodingResults.h"
#include "data/GraphicLayerPerimeters.h"
#include "foundation/Measure.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CGraphicLayerCenters;
class CImageHeader;
class CImageSTM;
class CImageSTMFlooded;
class CParametersFile;
class CWnd;

// Flooding of one image: holes below a water level, hills above it or sections between two
// levels become features, each measured (area, volume, perimeter, heights, centre). The settings
// are members that the dialog's controls bind; each calculation replaces the results record, the
// flooded image's labels and the two layers.
class CDialogFlooding
{
public:
    static constexpr const char* SECTION_FLOODING_INFO = "Flooding Info";
    static constexpr const char* SECTION_FLOODING_PARAMETERS = "Flooding Parameters";
    static constexpr const char* SECTION_REPRESENTATION_SETTINGS = "Representation Settings";
    static constexpr const char* KEY_TWO_COLORS_PALETTE = "Use two colors palette in flooding";
    static constexpr const char* TEXT_NOT_CALCULATED = "Not calculated";
    static constexpr const char* TEXT_BEARING_NOT_CALCULATED = "Not Calculated";
    static constexpr const char* MESSAGE_TOO_MANY_HOLES = "There are too many holes.";
    static constexpr const char* MESSAGE_NO_MEMORY = "Not enough memory to flood this image.";

    // The view's image is copied twice (the analysed copy and the flooded image), both with a
    // normalised Z unit; the pixel area, the default minimum size and the default levels follow
    // from it. Nothing is calculated yet.
    CDialogFlooding(CWnd* pParentView, const CImageSTM* pImage);
    CDialogFlooding(const CDialogFlooding&) = delete;
    CDialogFlooding& operator=(const CDialogFlooding&) = delete;
    virtual ~CDialogFlooding();

    // The whole calculation on the current settings; redraw only matters with a window.
    void Calculate(bool bRedraw);
    // "Include hills in holes": background islands wholly inside one feature join it.
    void FillEnclosedRegions(CImageSTM* pLabelImage);
    // One island from its start pixel; whether it was filled with the label. Seen flags: 0 not
    // yet, 1 in this search, 2 in a search that failed.
    bool FillEnclosedRegion(CImageSTM* pLabelImage, int column, int row, int label, BYTE* pSeen);
    void UpdateBearingRatio(const CMeasure& area, double lfAreaPercent);
    // The values of the one feature with the label, as a click on the flooded image shows them.
    void SelectFeature(int label);

    FloodingResults_t* GetResults() { return &m_results; }
    const PerimeterStep_t* GetPerimeterSteps() const { return m_arrPerimeterSteps; }
    void GetPerimeterStep(int code, double* pA, double* pB, double* pC) const;
    void SetPerimeterStep(int code, double a, double b, double c);
    void InitPerimeterSteps();

    // "Holes", "Hills", "Intervals"; empty for another type.
    CString GetFloodingTypeName() const;
    CMeasure GetMinSize() const { return m_measMinSize; }
    CMeasure GetMinHeight() const;
    CMeasure GetMaxHeight() const;
    void SetFloodingType(int iType);
    // A new header with "Flooding Info", owned by the caller.
    CImageHeader* CreateFloodingInfoHeader() const;
    // "Flooding Parameters" into the header of a result.
    void WriteFloodingParameters(CParametersFile* pHeader) const;
    // The feature table, lines ended by "\r\n".
    CString GetFeatureTable() const;

    CImageSTM* GetImage() const { return m_pImage.get(); }
    CImageSTMFlooded* GetFloodedImage() const { return m_pFloodedImage.get(); }
    CGraphicLayerCenters* GetCentersLayer() const { return m_pCentersLayer.get(); }
    CGraphicLayerPerimeters* GetPerimetersLayer() const { return m_pPerimetersLayer.get(); }

    // Settings.
    CMeasure m_measPixelArea;
    CMeasure m_measMinSize;
    double m_lfMaxHeight = 0.0;
    double m_lfMinHeight = 0.0;
    float m_fZAmplitude = 0.0f;
    int m_iFloodingType = 0;
    int m_iPreviousFloodingType = -1;
    int m_bViewCenters = FALSE;
    int m_bIgnoreBorders = FALSE;
    int m_bViewPerimeters = FALSE;
    int m_bFillHolesInHoles = FALSE;

    // Results.
    int m_nFeatures = 0;
    int m_nSelectedFeature = -1;
    CString m_strNumberOfFeatures = "0";
    CString m_strNeighbours = "0";
    CString m_strArea = "0";
    CString m_strVolume = "0";
    CString m_strPerimeters = "0";
    CString m_strAreaPerimeterRatio = "0";
    CString m_strBearingRatio = "0";
    // The texts that follow the type.
    CString m_strNumberLabel;
    CString m_strAreaLabel;
    CString m_strVolumeLabel;
    CString m_strShowAllText;
    CString m_strFillText;
    CString m_strMaxHeightLabel;
    CString m_strMinHeightLabel;
    // "Create Window" and "Create Center Map"; the area and perimeter histograms and the fractal
    // analysis; the volume and height histograms.
    bool m_bCanCreateResults = false;
    bool m_bCanShowHistograms = false;
    bool m_bCanShowDepthHistograms = false;

private:
    void SetTypeTexts();
    // L0 and L1 of the type, in pixel values.
    void GetLevels(double* pLevels) const;
    // The water level of the type as the user sees it.
    double GetWaterLevel() const;
    void ApplyFloodedPalette(bool bTwoColours, const CImageSTM* pLabelImage, double lfLevel);
    void UpdateFirstNeighboursDistance(CImageSTM* pLabelImage, int n);
    void UpdatePerimeterTexts(const CMeasure& totalArea, int label, const char* pszFormat);
    // Ends a calculation that could not be made: the results are emptied and the message shown.
    void AbandonCalculation(const char* pszMessage, int nFeatures);

    CWnd* m_pParentView = nullptr;
    std::unique_ptr<CImageSTM> m_pImage;
    std::unique_ptr<CImageSTMFlooded> m_pFloodedImage;
    std::unique_ptr<CGraphicLayerCenters> m_pCentersLayer;
    std::unique_ptr<CGraphicLayerPerimeters> m_pPerimetersLayer;
    FloodingResults_t m_results;
    PerimeterStep_t m_arrPerimeterSteps[PERIMETER_STEP_COUNT] = {};
};
