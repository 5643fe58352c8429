#pragma once

#include "controls/PropertyPageResizing.h"
#include "platform/win/String.h"

class CFZDAData;
class CFZSavingOptions;
class CIniFile;
class CPSFrameFZ;

// The curve kind of a kind title, by the order every kind test follows: 0 FZ, 1 IZ, 2 IV, 3 ZV,
// 4 generic curves; -1 for any other text (the comparison is exact, letter case included).
int CurveKindOfTitle(const CString& strKind);

// The base of the pages of a curve sheet: the kind title the sheet gave the page decides which
// kind's settings files, frame, display data and saving options the page reaches. A title of no
// kind makes every predicate false and every accessor null. GUI thread only.
class CCurveFZPropertyPage : public CPropertyPageResizing
{
public:
    CCurveFZPropertyPage(const CString& strKind, UINT nIDTemplate);

    const char* GetRuntimeClassName() const override { return "CCurveFZPropertyPage"; }

    bool IsFZ() const;
    bool IsIZ() const;
    bool IsIV() const;
    bool IsZV() const;
    bool IsGC() const;
    CString GetKind() const { return m_strKind; }
    // The acquisition frame's curve frame of the page's kind; null while it has none.
    CPSFrameFZ* GetPSFrame() const;
    // Null also while the acquisition document is absent.
    CFZSavingOptions* GetSavingOptions() const;
    CFZDAData* GetDAData() const;
    // The settings pair of each kind, whatever the page's own kind.
    static CIniFile* GetFZIniFile();
    static CIniFile* GetIZIniFile();
    static CIniFile* GetIVIniFile();
    static CIniFile* GetZVIniFile();
    static CIniFile* GetGCIniFile();

protected:
    int GetKindNumber() const { return CurveKindOfTitle(m_strKind); }
    // The settings pair of the page's own kind.
    CIniFile* GetKindIniFile() const;

    CString m_strKind;
};
