#pragma once

#include "platform/ui/WindowTypes.h"

class CCurve;
class CCurveAcqSettings;
class CFZDAData;
class CFZSavingOptions;
class CIniFile;

// The five curve kinds in the order every kind test follows.
enum CurveKind_e
{
    CURVE_KIND_FZ = 0,
    CURVE_KIND_IZ = 1,
    CURVE_KIND_IV = 2,
    CURVE_KIND_ZV = 3,
    CURVE_KIND_GC = 4,
    CURVE_KIND_COUNT = 5
};

// The objects of the curve acquisition that their owners register by kind while they live, and
// clear (null) before they go; each gives null for a kind outside 0 to 4 or nothing registered.
// Any thread may ask.

// The kind's settings pair ("Fz.ini", "Iz.ini", "Iv.ini", "Zv.ini", "GC.ini" over their defaults),
// registered by the application.
CIniFile* GetCurveIniFile(int iKind);
void SetCurveIniFile(int iKind, CIniFile* pIniFile);
// The acquisition document's display data of the kind.
CFZDAData* GetCurveDAData(int iKind);
void SetCurveDAData(int iKind, CFZDAData* pData);
// The acquisition document's saving choices of the kind.
CFZSavingOptions* GetCurveSavingOptions(int iKind);
void SetCurveSavingOptions(int iKind, CFZSavingOptions* pOptions);
// The window of the kind's modeless curve sheet while it exists, and whether the sheet holds the
// extra settings page (the acquisition-point choice); registered by the sheet. Runs post their
// progress to that window.
HWND GetCurveSheetWindow(int iKind);
bool CurveSheetHasExtraPage(int iKind);
void SetCurveSheet(int iKind, HWND hSheet, bool bHasExtraPage);

// The page that shows a kind's curves fills the copies the saving writes, with what it shows;
// registered by the page while it exists.
class CCurveSavingFiller
{
public:
    virtual ~CCurveSavingFiller() = default;
    // View iView's curve iCurve (-1 the average) into the copy.
    virtual void FillCurveForSaving(int iView, int iCurve, CCurve* pCurve) = 0;
};
CCurveSavingFiller* GetCurveSavingFiller(int iKind);
void SetCurveSavingFiller(int iKind, CCurveSavingFiller* pFiller);

// The page that edits a kind's number of curves shows the number a run's preparation adjusted;
// registered by the page while it exists. GUI thread.
class CCurveCountShower
{
public:
    virtual ~CCurveCountShower() = default;
    // Shown only when the page edits these settings.
    virtual void ShowAdjustedNumberOfCurves(const CCurveAcqSettings* pSettings) = 0;
};
CCurveCountShower* GetCurveCountShower(int iKind);
void SetCurveCountShower(int iKind, CCurveCountShower* pShower);
