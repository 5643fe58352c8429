#pragma once

#include "browser/DialogGraphPreview.h"
#include "platform/win/String.h"

class CImageSpectroscopyImaging;

// The information dialog of a spectroscopy-imaging map: the map's cells in the preview, its
// points, ranges, set point, bias and ramp ends, and Full Info. In mode 0 (the browser's preview of
// a file) Load opens the file; in mode 1 (a window's Info, on a copy) OK renames the document.
// The map stays the caller's; the dialog lays out and colours it for the preview.
class CDialogSpectroscopyImagingPreview : public CDialogGraphPreview
{
public:
    CDialogSpectroscopyImagingPreview(CImageSpectroscopyImaging* pDataSet, int iMode, CWnd* pParent,
                                      CSTMDoc* pDocument = nullptr);

    const char* GetRuntimeClassName() const override { return "CDialogSpectroscopyImagingPreview"; }
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnFullInfo();

    CString m_strImagePoints;
    CString m_strRampPoints;
    CString m_strXYRange;
    CString m_strZRange;
    CString m_strSetPoint;
    CString m_strBias;
    CString m_strMinimumRamp;
    CString m_strMaximumRamp;

protected:
    DECLARE_MESSAGE_MAP()

private:
    CImageSpectroscopyImaging* m_pDataSet;
};
