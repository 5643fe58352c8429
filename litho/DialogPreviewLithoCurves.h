#pragma once

#include <memory>

#include "browser/DialogGraphPreview.h"

class CLithoCurves;
class CNumericEdit;

// "Info" of a lithography-curves file: its base image with the image's sizes, limits, offsets,
// amplitudes and version, the number of curves, and any one curve shown in its own preview, with
// the name and buttons of the graph preview (a file's preview from the browser, or the name of
// the window's document).
class CDialogPreviewLithoCurves : public CDialogGraphPreview
{
public:
    static constexpr const char* CAPTION = "Info";

    // The curves stay the caller's.
    CDialogPreviewLithoCurves(CLithoCurves* pCurves, int iMode, CWnd* pParent, CSTMDoc* pDocument = nullptr);
    ~CDialogPreviewLithoCurves() override;

    const char* GetRuntimeClassName() const override { return "CDialogPreviewLithoCurves"; }
    BOOL OnInitDialog() override;

protected:
    // The curve of the number typed, in the curve preview; nothing for a number that is no curve's.
    void OnShowCurve();

    DECLARE_MESSAGE_MAP()

private:
    CLithoCurves* m_pCurves;
    std::unique_ptr<CNumericEdit> m_pCurveNumber;
};
