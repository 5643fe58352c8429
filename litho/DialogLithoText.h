#pragma once

#include "litho/DialogLithoParameters.h"

// "Text parameters": the text a text pattern writes and its height.
class CDialogLithoText : public CDialogLithoParameters
{
public:
    explicit CDialogLithoText(CWnd* pParent = nullptr);

    const char* GetRuntimeClassName() const override { return "CDialogLithoText"; }

    double GetHeight() const { return GetValue(0); }
};
