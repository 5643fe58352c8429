#pragma once

#include "platform/win/String.h"
#include "shell/ZoltDialog.h"

class CCurve;

// "Info" of one curve: its lines and points, its linear extents with their units, its version and
// file kind, and its comments, which the user may edit; "Full Info" shows the whole information
// text. The dialog works on the curve it is given (the curve window gives it a copy) and writes
// the edited comments into it on "Load" (OK); opened on a file's curve, as the browser does,
// "Load" opens that file instead. GUI thread only.
class CCurvePreviewDialog : public CZoltDialog
{
public:
    static constexpr const char* CAPTION = "Info";

    CCurvePreviewDialog(CCurve* pCurve, CWnd* pParentWnd = nullptr);

    const char* GetRuntimeClassName() const override { return "CCurvePreviewDialog"; }
    CCurve* GetCurve() const { return m_pCurve; }
    // The file the curve was read from: "Load" opens it as the browser opens files.
    void SetFileName(const CString& strPath) { m_strFileName = strPath; }
    const CString& GetFileName() const { return m_strFileName; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnFullInfo();

    DECLARE_MESSAGE_MAP()

private:
    CCurve* m_pCurve;
    CString m_strFileName;
};
