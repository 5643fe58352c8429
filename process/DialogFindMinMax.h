#pragma once

#include <memory>

#include "controls/DialogResizing.h"
#include "data/ButtonLayered.h"
#include "data/ButtonPreviewWithTools.h"
#include "foundation/Measure.h"
#include "platform/win/Array.h"
#include "platform/win/Point.h"
#include "platform/win/String.h"
#include "shell/ZoltVSListBox.h"

class CGraphicLayer;
class CGraphicLayerCenters;
class CGraphicLayerImageSTM;
class CImageSTM;
class CNumericColorEdit;

// "Find local minima and maxima": an aperture follows the mouse over the image; its values show
// in a second preview with their smallest and largest one, and each click records the places of
// both as a pair: listed, marked as the layers "Minima" and "Maxima", saved as a tab-separated
// text on request, and carried by the copy of the image that OK opens. The image stays the
// caller's. GUI thread only.
class CDialogFindMinMax : public CDialogResizing
{
public:
    static constexpr const char* TITLE = "Find local minima and maxima";
    static constexpr const char* LAYER_MINIMA = "Minima";
    static constexpr const char* LAYER_MAXIMA = "Maxima";
    static constexpr COLORREF MINIMA_COLOR = RGB(252, 40, 40);
    static constexpr COLORREF MAXIMA_COLOR = RGB(0, 192, 0);

    // The parent is the image view; its layers give the preview's base image.
    CDialogFindMinMax(const CImageSTM* pImage, CWnd* pParentView);
    ~CDialogFindMinMax() override;

    const char* GetRuntimeClassName() const override { return "CDialogFindMinMax"; }

    // The aperture in the units of the X and Y amplitudes, held to the image; its size in matrix
    // columns and rows follows. FALSE (OK disabled) while it is one column or one row or less.
    BOOL SetAperture(double lfX, double lfY);
    int GetApertureColumns() const { return m_iAreaColumns; }
    int GetApertureRows() const { return m_iAreaRows; }
    // The aperture centred on the matrix element (column, row): its values, minimum and maximum.
    void FillSearchArea(int iColumn, int iRow);
    // The mouse over the preview at fractions of its size (x from the left, y from the bottom),
    // over the picture that shows the last column at the left.
    void MouseAt(double lfX, double lfY);
    // The minimum and maximum of the aperture as a pair.
    void RecordPair();
    // Pair n goes from both lists and both layers.
    void RemovePair(int n);
    // The pairs as a tab-separated text file; FALSE (logged) when it cannot be written.
    BOOL SaveToFile(const CString& path) const;

    const CArray<CPoint>& GetMinima() const { return m_arrMinima; }
    const CArray<CPoint>& GetMaxima() const { return m_arrMaxima; }
    CPoint GetMinimumPoint() const { return m_ptMinimum; }
    CPoint GetMaximumPoint() const { return m_ptMaximum; }
    const CImageSTM* GetSearchArea() const { return m_pSearchArea.get(); }
    CGraphicLayerCenters* GetMinimaLayer() const { return m_pMinimaLayer.get(); }
    CGraphicLayerCenters* GetMaximaLayer() const { return m_pMaximaLayer.get(); }
    CString GetExtremaText() const;
    CZoltVSListBox& GetList() { return m_listPairs; }

    // The handlers' work, public for the tests that drive the dialog.
    void OnSave();
    void OnShowLayers();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    void OnImageClicked();
    LRESULT OnPreviewMouseMoved(WPARAM wParam, LPARAM lParam);
    LRESULT OnApertureChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnListItemRemoving(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    CMeasure ZMeasure(double lfValue) const;
    void UpdateExtremaLayers();
    void EnableOk(bool bEnable);

    std::unique_ptr<CImageSTM> m_pImage;
    std::unique_ptr<CImageSTM> m_pSearchArea;
    CWnd* m_pParentView;
    CMeasure m_measureXAmplitude;
    CMeasure m_measureYAmplitude;
    double m_lfApertureX = 0.0;
    double m_lfApertureY = 0.0;
    int m_iAreaColumns = 0;
    int m_iAreaRows = 0;
    CPoint m_ptMinimum{0, 0};
    CPoint m_ptMaximum{0, 0};
    CArray<CPoint> m_arrMinima;
    CArray<CPoint> m_arrMaxima;
    std::unique_ptr<CGraphicLayerImageSTM> m_pBaseLayer;
    std::unique_ptr<CGraphicLayerCenters> m_pMinimaLayer;
    std::unique_ptr<CGraphicLayerCenters> m_pMaximaLayer;
    CArray<CGraphicLayer*> m_arrLayers;
    std::unique_ptr<CNumericColorEdit> m_pEditApertureX;
    std::unique_ptr<CNumericColorEdit> m_pEditApertureY;
    CButtonLayered m_previewImage;
    CButtonPreviewWithTools m_previewArea;
    CZoltVSListBox m_listPairs;
    bool m_bInitialised = false;
};
