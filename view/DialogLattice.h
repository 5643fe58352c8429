#pragma once

#include <memory>
#include <vector>

#include "controls/ColorButton.h"
#include "controls/DialogResizing.h"
#include "controls/NumericColorEdit.h"
#include "controls/NumericEdit.h"
#include "data/ButtonPreviewWithTools.h"
#include "data/RedLattice.h"
#include "foundation/RealPoint.h"
#include "platform/win/Array.h"
#include "view/ButtonLattice.h"

class CGraph;
class CGraphicLayer;
class CGraphicLayerLattice;
class CImageSTM;
class CSTMView;

// "Lattice": an ideal lattice laid over an image of a periodic surface (one of eight model types
// or two free vectors), shown over the image, its autocorrelation or its 2D FFT with a zoom around
// the lattice's centre; OK opens the image with the dialog's lattice layers. In mesh-average mode
// the two vectors span the cells that are averaged into one cell ("Single Cell", shown live as the
// pattern) or into an image tiled with it ("Multiple Cells", for the image and every added image
// in turn, in the background). GUI thread only.
class CDialogLattice : public CDialogResizing
{
public:
    static constexpr int MODE_LATTICE = 0;
    static constexpr int MODE_MESH_AVERAGE = 1;
    // wParam: the index of the added image, -1 the displayed image.
    static constexpr UINT WM_LATTICE_MESH_AVERAGE_NEXT = WM_APP + 0xEA;
    static constexpr int MINIMUM_WINDOW_SIZE = 5;
    static constexpr int MAXIMUM_WINDOW_SIZE = 100;
    static constexpr int INITIAL_WINDOW_SIZE = 19;
    static constexpr int MAXIMUM_CUSTOM_SIZE = 8192;
    static constexpr int SHOW_ORIGINAL = 0;
    static constexpr int SHOW_CORRELATED = 1;
    static constexpr int SHOW_FFT = 2;
    // In vector mode the fields of the first vector (length, angle) show red and those of the
    // second (length, angle to the first) blue, so that the two are told apart; white otherwise.
    static constexpr COLORREF V1_FIELD_COLOR = RGB(252, 40, 40);
    static constexpr COLORREF V2_FIELD_COLOR = RGB(0, 70, 255);
    static constexpr COLORREF FIELD_COLOR = RGB(255, 255, 255);
    static constexpr int LOOK_FOR_NONE = 0;
    static constexpr int LOOK_FOR_MAXIMUM = 1;
    static constexpr int LOOK_FOR_MINIMUM = 2;
    static constexpr const char* PROCESS_CORRECT = "correct";
    static constexpr const char* PROCESS_CORRECT_MULTIPLE = "Correct";
    static constexpr const char* MESSAGE_NO_MEMORY_FOR_COPY = "No enough memory for image copy";

    // The source is copied; the owner's layers but "Profiles" are copied too.
    CDialogLattice(int iMode, const CImageSTM* pSource, CSTMView* pOwner);
    ~CDialogLattice() override;
    CDialogLattice(const CDialogLattice&) = delete;
    CDialogLattice& operator=(const CDialogLattice&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogLattice"; }

    // Copies of the view's layers but "Profiles" appended to the list; all but "Perimeters" take
    // the image as theirs.
    static void AppendLayerCopies(const CSTMView* pView, CImageSTM* pImage, CArray<CGraphicLayer*>* pLayers);

    // Before DoModal: the images also corrected or averaged; not owned.
    void AddImage(CImageSTM* pImage);
    int GetImageCount() const { return static_cast<int>(m_arrImages.size()); }
    bool HasImages() const { return !m_arrImages.empty(); }
    // Null outside 0 ... count - 1.
    CImageSTM* GetImage(int index) const;
    // The window opened by OK, or null.
    CSTMView* GetResultView() const { return m_pResultView; }
    // OK then only closes the dialog.
    void SetParametersOnly(bool bOnly) { m_bParametersOnly = bOnly; }
    // One corrected image of the image in a new window with the dialog's lattice layers: kind 0
    // the image with the preview's pair corrections, else averaged into one cell
    // of the current vectors.
    // False when nothing opened.
    bool MakeCorrectedImage(CImageSTM* pImage, int iKind);

    bool IsMeshAverageMode() const { return m_iMode == MODE_MESH_AVERAGE; }
    // A vector marking ended before its third point: "Vector" cleared, the model lattice back.
    void EndVectorMarking();
    // The lattice's centre (with "Vector", its origin with the vectors) to the grid pixel (x from
    // the left, y from the top), shown in the centre edits and the zoom.
    void MoveCentreTo(CPoint grid);
    // An arrow key's step of the centre: a hundredth of the image's size (a tenth with Shift),
    // held within the image.
    void StepCentre(UINT nKey, bool bShift);
    int GetLookFor() const;
    // Entry index (from 0) of "Active Layer:" chosen as the user chooses it; in mesh-average mode
    // entry 1 shows the averaged cell.
    void SelectActiveLayer(int index);
    bool IsShowingFFT() const;
    // A pick on the 2D FFT shown (a grid point, x from the left, y from the top): the grid point one
    // period of the picked frequency from the image's centre, in the direction of the pick; the
    // centre itself for the FFT's zero frequency.
    CPoint FftPeakToPoint(CPoint grid) const;
    // The zoom around a centre in the image's units.
    void UpdateZoom(double x, double y);
    // The vectors from three grid points (x from the left, y from the top) of a grid of width x
    // height: stored in the lattice layer, shown as lengths and angles; in mesh mode the pattern
    // follows.
    void SetVectors(double x0, double y0, double x1, double y1, double x2, double y2, int width, int height);
    // The origin and the two vector ends of the current layer in the image's units (y up from the
    // last row); false without a layer or image.
    bool GetVectorPointsInUnits(CRealPoint* pOrigin, CRealPoint* pEnd1, CRealPoint* pEnd2) const;
    // The one averaged cell of the current vectors from the source copy (mesh mode, "Pattern"
    // shown, vectors ready); a failed run keeps the last pattern.
    void UpdatePatternPreview();
    // The preview's picture with its lattice as a 24-bit BMP file; FALSE after a message.
    BOOL SaveBitmap(const CString& path);

    CImageSTM* GetDisplayedImage() const { return m_pDisplayed.get(); }
    const CImageSTM* GetPattern() const { return m_pPattern.get(); }
    const CImageSTM* GetZoomImage() const { return m_pZoom.get(); }
    // Its pixel values on the image's grid (a drawing leaves them at the drawn size).
    CGraphicLayerLattice* GetCurrentLayer() const;
    CButtonLattice& GetLatticePreview() { return m_preview; }
    const CArray<CGraphicLayer*>& GetLayers() const { return m_arrLayers; }
    int GetWindowSize() const { return m_iWindowSize; }
    bool IsCustomSize() const { return m_bCustomSize; }
    int GetCustomWidth() const { return m_iCustomWidth; }
    int GetCustomHeight() const { return m_iCustomHeight; }
    bool IsChainRunning() const { return m_iProcessedImage >= 0 || IsProcessing(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter does not close the dialog.
    void OnOK() override {}
    void OnCancel() override;
    // Commands wait while the lattice preview is in the middle of a marking.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnProcessFinished(CGraph** ppOutputs, int nOutputs) override;

    void OnFind();
    void OnShowLattice();
    void OnBlackLattice();
    void OnCorrect();
    void OnVector();
    void OnLookForChanged();
    void OnTypeChanged();
    void OnImageToShowChanged();
    void OnActiveLayerChanged();
    void OnLayers();
    void OnNewLayer();
    // The colour chooser on the current layer's drawing colour of that button.
    void OnLatticeColor(UINT nID);
    void OnResetImage();
    void OnSaveAs();
    void OnShowZoom();
    void OnLatticeOK();
    void OnMarkVectors();
    void OnSingleCell();
    void OnMultipleCells();
    void OnOriginalSize();
    void OnCustomSize();
    void OnDiscard();
    void OnClear();
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnMeshAverageNext(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    struct Field_t
    {
        CNumericEdit* pEdit;
        int nID;
        int nSpinID;
        int nDecimals;
        double lfPlain, lfShift, lfCtrl;
        double lfMinimum, lfMaximum;
        const char* pszName;
    };
    std::vector<Field_t> Fields();
    double XAmplitude() const;
    double YAmplitude() const;
    CString XUnit() const;
    int GridWidth() const;
    int GridHeight() const;
    void SetLatticeDefaults(CGraphicLayerLattice* pLayer) const;
    // The current layer's pixel values on the grid again, from its relative ones.
    void RescaleLayer() const;
    // The relative values of the layer from its pixel values on the grid.
    void UpdateRelativeValues(CGraphicLayerLattice* pLayer) const;
    void ApplyVectorLengths();
    void UpdateControls();
    void FillLayerCombo();
    void SelectLayer(int iEntry);
    void LoadLayerFlags();
    // The colour buttons show the current layer's drawing colours.
    void ShowLayerColors();
    void ColourVectorFields();
    void SetMeshAverageMode();
    void ShowControls(const std::vector<int>& ids, bool bShow);
    void EnableControl(int nID, bool bEnable);
    void CopyInto(const CImageSTM* pFrom);
    void Redraw();
    void ShowInZoomPreview(CImageSTM* pImage);
    // The mesh-average process on the image: one cell (kind 0) or tiled (kind 1); null on failure.
    class CGraphProcessMeshAverage* NewMeshAverage(int iKind) const;
    // A new window of the image with the dialog's layers from index 2 on (contours left out).
    CSTMView* OpenWithLayers(CImageSTM* pImage, const CString& processName);
    void UpdateIdleControls();

    int m_iMode;
    CSTMView* m_pOwner;
    std::unique_ptr<CImageSTM> m_pDisplayed;
    std::unique_ptr<CImageSTM> m_pSourceCopy;
    std::unique_ptr<CImageSTM> m_pCorrelation;
    std::unique_ptr<CImageSTM> m_pFFT;
    std::unique_ptr<CImageSTM> m_pPattern;
    std::unique_ptr<CImageSTM> m_pZoom;
    CArray<CGraphicLayer*> m_arrLayers;
    std::vector<int> m_arrLayerOfEntry;
    CGraphicLayerLattice* m_pCurrentLayer = nullptr;
    std::vector<CImageSTM*> m_arrImages;
    CSTMView* m_pResultView = nullptr;
    CButtonLattice m_preview;
    CButtonPreviewWithTools m_zoomPreview;
    CColorButton m_arrColorButtons[CRedLattice::COLORS];
    CNumericEdit m_editWindowSize;
    CNumericEdit m_editCentreX;
    CNumericEdit m_editCentreY;
    CNumericColorEdit m_editElement;
    CNumericColorEdit m_editDistance;
    CNumericColorEdit m_editRotation;
    CNumericColorEdit m_editV2Angle;
    CNumericEdit m_editHorizontal;
    CNumericEdit m_editVertical;
    bool m_bInitialised = false;
    bool m_bParametersOnly = false;
    bool m_bShowLattice = true;
    bool m_bShowZoom = true;
    bool m_bBlackLattice = false;
    bool m_bVectorMode = false;
    bool m_bMeshVectorsReady = false;
    bool m_bCustomSize = false;
    bool m_bClosing = false;
    int m_iWindowSize = INITIAL_WINDOW_SIZE;
    int m_iCustomWidth = 0;
    int m_iCustomHeight = 0;
    int m_iProcessedImage = -1;
    // Lattice mode's values set aside while the vectors are edited.
    double m_lfDistance = 1.0;
    double m_lfRotation = 0.0;
    int m_iElements = 1;
    double m_lfCentreX = 0.0;
    double m_lfCentreY = 0.0;
};
