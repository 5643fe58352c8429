#pragma once

#include "platform/ui/Object.h"
#include "platform/win/Types.h"

// The colours of the acquisition points in the live views, kept in section "Acquisition points
// settings" of the main settings: read at construction where the keys exist, written back when
// the object goes.
class CAcquisitionPointsSettings : public CObject
{
public:
    CAcquisitionPointsSettings();
    ~CAcquisitionPointsSettings() override;
    CAcquisitionPointsSettings(const CAcquisitionPointsSettings&) = delete;
    CAcquisitionPointsSettings& operator=(const CAcquisitionPointsSettings&) = delete;
    const char* GetRuntimeClassName() const override { return "CAcquisitionPointsSettings"; }

    // The crosses of the points.
    COLORREF m_crNormal = RGB(0, 160, 252);
    // The cross of the point being acquired.
    COLORREF m_crCurrent = RGB(252, 40, 40);
    // The numbers beside the crosses.
    COLORREF m_crOrder = RGB(0, 160, 252);
};
