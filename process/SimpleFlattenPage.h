#pragma once

#include "process/FlattenPage.h"

// "Simple Flatten": every point of each line is fitted; the preview follows each change at once,
// so the page has no Apply button to show.
class CSimpleFlattenPage : public CFlattenPage
{
public:
    CSimpleFlattenPage(CFlattenPropertySheet* pSheet, const CImageSTM* pImage);

    const char* GetRuntimeClassName() const override { return "CSimpleFlattenPage"; }
    BOOL OnInitDialog() override;
    int GetKind() const override { return KIND_SIMPLE; }
    CImageSTM* CreatePreviewResult(CImageSTM* pInput, CImageSTM** ppMask, bool bApply) override;
    CString GetHelpText() const override;
};
