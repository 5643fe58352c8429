#pragma once

#include <memory>
#include <vector>

#include "controls/DialogResizing.h"
#include "data/ButtonLayered.h"
#include "data/ButtonPreview.h"
#include "data/FloodingResults.h"
#include "data/GraphicLayerPerimeters.h"
#include "foundation/Measure.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CGraphicLayerCenters;
class CImageHeader;
class CImageSTM;
class CImageSTMFlooded;
class CNumericColorEdit;
class CParametersFile;
class CWnd;

// The settings a flooding dialog leaves behind when it closes, by the title of its image; kept
// while the program runs, never written to a file.
struct FloodingSettingsMemory_t
{
    CString strImageTitle;
    float fZAmplitude = 0.0F;
    CMeasure measMinSize;
    double lfMaxHeight = 0.0;
    double lfMinHeight = 0.0;
    int bViewCenters = FALSE;
    int bIgnoreBorders = FALSE;
    int bViewPerimeters = FALSE;
    int bFillHolesInHoles = FALSE;
    int iFloodingType = 0;
};

// "Flooding": the user floods one image. Holes below a water level, hills above it or sections
// between two levels become features, each measured (area, volume, perimeter, heights, centre).
// The settings are members that the dialog's controls bind; each calculation replaces the
// results record, the flooded image's labels and the two layers. From the results the dialog
// opens histograms, a flooded image window, a centre map and the feature table on the clipboard;
// a click on the flooded preview selects one feature. The calculation also runs without a window.
// GUI thread only.
class CDialogFlooding : public CDialogResizing
{
public:
    static constexpr const char* TITLE = "Flooding";
    static constexpr const char* MESSAGE_ASK_2D = "Would you like to show the view in 2d to be able to "
                                                  "\n'Ignore borders' and 'Include hills in holes'?";
    static constexpr const char* MESSAGE_NO_DATA_TO_COPY = "There are no data to copy to the clipboard!";
    static constexpr const char* MESSAGE_CLIPBOARD_ERROR = "Error when copying to the clipboard!";
    static constexpr const char* PROCESS_NAME = "flood";
    static constexpr const char* KEY_CENTER_MAP = "Center map";
    // The rings searched around a click for a feature pixel.
    static constexpr int CLICK_RINGS = 20;
    static constexpr UINT WM_FLOODING_ASK_2D = WM_APP + 0xB1;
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
    ~CDialogFlooding() override;

    const char* GetRuntimeClassName() const override { return "CDialogFlooding"; }

    // The settings of the dialogs closed so far, oldest first.
    static std::vector<FloodingSettingsMemory_t>& GetSettingsMemory();
    // The 2D question's "do not ask again" and its last answer, for the run.
    static bool& DoNotAsk2D();
    static bool& Answered2DYes();

    // The handlers' work, public for the tests that drive the dialog.
    void OnApply();
    void OnFindHoles();
    void OnFindHills();
    void OnFindInterval();
    void OnViewCenters();
    void OnIgnoreBorders();
    void OnViewPerimeters();
    void OnFillHolesInHoles();
    void OnShowAll();
    void OnExit();
    // A click at the point of the flooded preview's client area.
    void ClickFloodedAt(POINT point);
    void OnAreaHistogram();
    void OnVolumeHistogram();
    void OnPerimeterHistogram();
    void OnAverageHeightHistogram();
    void OnMaximumHeightHistogram();
    void OnFractalAnalysis();
    void OnCreateWindow();
    void OnCreateCenterMap();
    void OnCopyFloodingInfo();
    // One step of a scroll bar beside an edit, up for SB_LINEUP.
    void StepScrollBar(int nScrollBarID, bool bUp);

    CNumericColorEdit* GetMinSizeEdit() const { return m_pEditMinSize.get(); }
    CNumericColorEdit* GetMaxHeightEdit() const { return m_pEditMaxHeight.get(); }
    CNumericColorEdit* GetMinHeightEdit() const { return m_pEditMinHeight.get(); }
    CButtonPreview& GetActualPreview() { return m_previewActual; }
    CButtonLayered& GetFloodedPreview() { return m_previewFlooded; }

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
    // The minimum-size edit's value once it exists, in the unit its label shows.
    CMeasure GetMinSize() const;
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

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT OnVScrollMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnAskView2d(WPARAM wParam, LPARAM lParam);
    void OnClickFlooded();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void SetTypeTexts();
    // The window's controls from the members: texts, checks, enabled buttons.
    void ShowResults();
    void EnableControls();
    // The histogram of one quantity of every feature.
    void OpenHistogram(const char* pszQuantity, const double* pValues, const CString& unit);
    // Every feature's perimeter, when the first one is still 0.
    void MeasurePerimetersOnce();
    void RefreshFloodedPreview();
    void SetHeightLimits(CNumericColorEdit* pEdit, double lfMinimum, double lfMaximum);
    void RememberSettings();
    // The controls of the window, declared once by the constructor.
    void DeclareTemplate();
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

    std::unique_ptr<CNumericColorEdit> m_pEditMinSize;
    std::unique_ptr<CNumericColorEdit> m_pEditMaxHeight;
    std::unique_ptr<CNumericColorEdit> m_pEditMinHeight;
    CButtonPreview m_previewActual;
    CButtonLayered m_previewFlooded;
    // The flooded preview's layers: the image, the perimeters and the centres.
    std::unique_ptr<CGraphicLayer> m_pBaseLayer;
    CArray<CGraphicLayer*> m_arrPreviewLayers;
    bool m_bRemembered = false;
};
