#pragma once

#include <memory>
#include <vector>

#include "platform/win/String.h"

class CChannel;
class CChannelInput;
class CCurve;
class CCurveAcqSettings;
class CCurveIV;

// How the acquired curves of one curve kind are shown: the views (which input channel each plots,
// against the ramp or an X channel of its own, in which unit), the interface level of the kind's
// sheet, the three settings objects of the kind (one per level), a display curve per view and the
// display curve of the IV curves of each point. The view settings live in the kind's settings
// pair. Only the GUI thread creates, resizes and deletes the curves; the worker of a run fills
// them point by point through the setters, under each curve's own lock.
class CFZDAData
{
public:
    static constexpr int MAX_VIEWS = 8;
    static constexpr int MAX_POINT_INDEX = 4095;
    static constexpr int LEVEL_SIMPLE = 0;
    static constexpr int LEVEL_ADVANCED = 1;
    static constexpr int LEVEL_PFM = 2;

    explicit CFZDAData(const CString& strKind);
    virtual ~CFZDAData();
    CFZDAData(const CFZDAData&) = delete;
    CFZDAData& operator=(const CFZDAData&) = delete;

    // 1 in the Simple level unless bAll.
    int GetNumberOfViews(bool bAll) const;
    // Frees the display curves when the count changes; a count outside 0 to 8 is held to it, logged.
    void SetNumberOfViews(int n);
    int GetPreviousNumberOfViews() const { return m_iPreviousNumberOfViews; }
    // Null outside views 0 to 7.
    CChannelInput* GetChannel(int i) const;
    CChannelInput* GetChannelX(int i) const;
    // A null channel stands for the next acquired one from input 1; the channel stored comes back.
    CChannelInput* SetChannel(int i, CChannelInput* pChannel);
    CChannelInput* SetChannelX(int i, CChannelInput* pChannel);
    bool IsCustomXChannel(int i) const;
    void SetCustomXChannel(int i, bool bCustom);
    // The view's unit, replaced first by the channel's first unit when the channel lacks it.
    CString GetUnit(int i);
    void SetUnit(int i, const CString& strUnit);
    CString GetXUnit(int i) const;
    // Physical units per DSP volt of the view's Y unit, and its offset; 1 and 0 without a channel.
    double GetYFactor(int i);
    double GetYOffset(int i);
    double GetXFactor(int i) const;
    double GetXOffset(int i) const;
    // Channels no longer acquired give way to the next acquired one (also the IV and limit
    // channels of FZ and IZ settings).
    void ValidateChannels();
    void SetDefaultViews();
    void WriteViewSettings();

    int GetInterfaceType() const { return m_iInterfaceType; }
    void SetInterfaceType(int iType) { m_iInterfaceType = iType; }
    CCurveAcqSettings* GetCurrentSettings() const;
    // The stored view while it lies in 0 to the number of views, else 1 (then stored).
    int GetSelectedView();
    void SetSelectedView(int iView) { m_iSelectedView = iView; }

    // Remakes the display curves of the views, never more than there are views; nothing when
    // neither the views (as before the last SetNumberOfViews), the points nor the lines changed
    // and every view asked for that has room holds its curve.
    void CreateCurves(int iViews, int iPoints, int iLines);
    // Null outside the views or before CreateCurves; the extents brought up to date.
    CCurve* GetCurve(int i);
    // The same curve as it stands, for a builder whose header brings the extents up to date.
    CCurve* GetCurveToBuild(int i) const;
    // FZ and IZ: the IV display curve of 2 lines, remade when the points change.
    void CreateIVCurve(int iPoints);
    CCurveIV* GetIVCurve();
    // Writes a processed curve under the acquisition's current name (with the selected view's
    // channel outside the Simple level), the running number advanced, and tells how it went;
    // the path either way.
    CString SaveProcessedCurve(CCurve* pCurve);
    int GetNumberOfLines() const { return m_iNumberOfLines; }
    int GetNumberOfPoints() const { return m_iNumberOfPoints; }
    int GetNumberOfIVPoints() const { return m_iNumberOfIVPoints; }
    CString GetKind() const { return m_strKind; }
    // 0 to 4 by the kind name, -1 for any other name.
    int GetKindNumber() const;

    // Ignored for a null curve, another view than 0 in the Simple level, a view or line outside
    // the curves' or a point above 4095. bRaw stores X; else Y = value x factor + offset as float.
    void SetPoint(CCurve* pCurve, int iView, int iLine, int iPoint, float fValue, bool bRaw, double lfFactor,
                  double lfOffset);
    void SetCurveX(CCurve* pCurve, int iView, int iLine, int iPoint, float fValue);
    void SetCurveY(CCurve* pCurve, int iView, int iLine, int iPoint, float fValue, double lfFactor,
                   double lfOffset);
    // Points 0 to iCount - 1 of a line at once, under one lock of the curve, as SetPoint would set
    // them one by one: X from pfX, Y from pfY scaled (either null leaves it alone).
    void SetCurveLine(CCurve* pCurve, int iView, int iLine, int iCount, const float* pfX, const float* pfY,
                      double lfFactor, double lfOffset);
    void SetViewX(int iView, int iLine, int iPoint, float fValue);
    void SetViewY(int iView, int iLine, int iPoint, float fValue, double lfFactor);
    void SetIVPointX(int iLine, int iPoint, float fValue);
    void SetIVPointY(int iLine, int iPoint, float fValue, double lfFactor);
    // On any curve; points outside the curve are ignored.
    void SetIVCurveX(CCurve* pCurve, int iLine, int iPoint, float fValue);
    // The factor is divided by the input gain for an IV channel on "Channel 1" or "Channel 2".
    void SetIVCurveY(CCurve* pCurve, int iLine, int iPoint, float fValue, double lfFactor);

    CCurveAcqSettings* m_pBasicSettings = nullptr;
    CCurveAcqSettings* m_pSettings = nullptr;
    CCurveAcqSettings* m_pExtraSettings = nullptr;

private:
    // SetPoint's checks but that of the point: the points a line of the curve takes, 0 when ignored.
    int WritablePoints(const CCurve* pCurve, int iView, int iLine) const;
    CString Key(const char* pszKey) const;
    CString Section(const char* pszSection) const;
    CChannelInput* FindInput(const CString& strName) const;
    static CChannelInput* NextAcquired();
    CCurve* NewCurve(const CString& strXUnit, const CString& strYUnit) const;
    void ReadLevel();
    void WriteLevel();

    int m_iNumberOfViews = 0;
    int m_iNumberOfLines = 0;
    int m_iSelectedView = -1;
    int m_iPreviousNumberOfViews = 0;
    int m_iNumberOfPoints = 0;
    int m_iNumberOfIVPoints = 0;
    std::vector<CString> m_arrUnits;
    CChannelInput* m_pChannel[MAX_VIEWS] = {};
    CChannelInput* m_pChannelX[MAX_VIEWS] = {};
    double m_lfConversionFactor[MAX_VIEWS] = {};
    bool m_bCustomXChannel[MAX_VIEWS] = {};
    int m_iInterfaceType = LEVEL_ADVANCED;
    std::vector<std::unique_ptr<CCurve>> m_ppCurves;
    std::unique_ptr<CCurveIV> m_pIVCurve;
    CString m_strKind;
};
