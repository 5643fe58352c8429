#pragma once

#include "browser/DialogGraphPreview.h"
#include "platform/win/String.h"

class CImageCitm;

// The information dialog of a CITM data set: its mosaic in the preview, the figures of its
// topography and Z values, and Full Info of the topography's header. In mode 0 (the browser's
// preview of a file) Load opens the file; in mode 1 (the window's Info, on a copy) OK renames the
// document. The data set stays the caller's; the dialog prepares it for display.
class CCitmPreviewDialog : public CDialogGraphPreview
{
public:
    CCitmPreviewDialog(CImageCitm* pDataSet, int iMode, CWnd* pParent, CSTMDoc* pDocument = nullptr);

    const char* GetRuntimeClassName() const override { return "CCitmPreviewDialog"; }
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnFullInfo();

    CString m_strImagePoints;
    CString m_strIZPoints;
    CString m_strXYRange;
    CString m_strZRange;
    CString m_strCurrent;
    CString m_strVoltage;
    CString m_strMinimumZ;
    CString m_strMaximumZ;

protected:
    DECLARE_MESSAGE_MAP()

private:
    CImageCitm* m_pDataSet;
};
