#pragma once

#include <memory>

#include "controls/DialogResizing.h"
#include "data/ButtonPreview.h"
#include "platform/win/String.h"

class CCurve;

// "Change Curve type": the curve converted into another curve kind, opened as a new document of
// that kind; the source curve is not changed. The kinds the source already is are disabled.
class CDialogCurveToCurve : public CDialogResizing
{
public:
    CDialogCurveToCurve(const CCurve* pSource, CWnd* pParent);
    ~CDialogCurveToCurve() override;

    const char* GetRuntimeClassName() const override { return "CDialogCurveToCurve"; }

    // "Generic", "FZ", "IV", "IZ", "ZV", "Histogram" or "Profile".
    const CString& GetKind() const { return m_strKind; }
    // A new curve of the chosen kind made from the source, titled with the kind's suffix; null
    // without a source or memory.
    CCurve* MakeConverted() const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnKindChosen(UINT nID);

    DECLARE_MESSAGE_MAP()

private:
    const CCurve* m_pSource;
    // The preview shows a copy, since a preview restyles the curve it is given.
    std::unique_ptr<CCurve> m_pPreviewCopy;
    CButtonPreview m_preview;
    CString m_strKind = "Generic";
};
