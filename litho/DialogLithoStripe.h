#pragma once

#include "litho/DialogLithoParameters.h"

// "Stripe parameters": parallel lines drawn back and forth, their length, the width they cover,
// their number, rotation and repeats; the defaults follow the lithography size at every opening.
class CDialogLithoStripe : public CDialogLithoParameters
{
public:
    enum Field_e
    {
        LENGTH = 0,
        WIDTH,
        LINES,
        ROTATION,
        REPEATS
    };

    explicit CDialogLithoStripe(CWnd* pParent = nullptr);

    const char* GetRuntimeClassName() const override { return "CDialogLithoStripe"; }

    double GetLength() const { return GetValue(LENGTH); }
    double GetWidth() const { return GetValue(WIDTH); }
    double GetRotation() const { return GetValue(ROTATION); }
    int GetLines() const { return GetRounded(LINES); }
    int GetRepeats() const { return GetRounded(REPEATS); }
};
