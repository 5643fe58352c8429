#pragma once

#include "litho/DialogLithoParameters.h"

// "Polygon parameters": concentric regular polygons, their sides, rotation, first and last radius,
// number of radii and repeats, kept in the settings file's "Polygon settings" on OK.
class CDialogLithoCircles : public CDialogLithoParameters
{
public:
    enum Field_e
    {
        SIDES = 0,
        ROTATION,
        FIRST_RADIUS,
        LAST_RADIUS,
        RADII,
        REPEATS
    };

    // The defaults from the lithography size, replaced by the stored values that exist.
    explicit CDialogLithoCircles(CWnd* pParent = nullptr);

    const char* GetRuntimeClassName() const override { return "CDialogLithoCircles"; }

    double GetFirstRadius() const { return GetValue(FIRST_RADIUS); }
    double GetLastRadius() const { return GetValue(LAST_RADIUS); }
    double GetRotation() const { return GetValue(ROTATION); }
    int GetSides() const { return GetRounded(SIDES); }
    int GetRadii() const { return GetRounded(RADII); }
    int GetRepeats() const { return GetRounded(REPEATS); }

protected:
    void OnOK() override;
};
