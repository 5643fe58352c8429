#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "foundation/Measure.h"
#include "platform/win/String.h"

class CCurve;
class CCurveAcqSettings;
class CCurveIV;
class CFZDAData;
class CImageSTM;

// What the user saves of one curve kind after a run, per view and for the IV curves of FZ and IZ
// runs (bits: 1 every curve, 2 the average, 4 an image of the curves, 8 the curves with the main
// channel image), kept in the kind's settings pair; and the routine that writes the chosen files
// under the acquisition's names. GUI thread, after the run's worker has ended.
class CFZSavingOptions
{
public:
    static constexpr int SAVE_CURVES = 1;
    static constexpr int SAVE_AVERAGE = 2;
    static constexpr int SAVE_IMAGE = 4;
    static constexpr int SAVE_IMAGE_WITH_CURVES = 8;
    static constexpr int VIEWS = 8;

    explicit CFZSavingOptions(const CString& strKind);
    virtual ~CFZSavingOptions();
    CFZSavingOptions(const CFZSavingOptions&) = delete;
    CFZSavingOptions& operator=(const CFZSavingOptions&) = delete;

    // 0 outside views 0 to 7; a set outside is ignored.
    int GetSaveFlags(int iView) const;
    void SetSaveFlags(int iView, int iFlags);
    int GetIVSaveFlags() const { return m_iIVSaveFlags; }
    void SetIVSaveFlags(int iFlags) { m_iIVSaveFlags = iFlags; }
    bool GetSaveIV() const { return m_bSaveIV; }
    void SetSaveIV(bool bSave) { m_bSaveIV = bSave; }
    int GetNumberOfCurves() const { return m_iNumberOfCurves; }
    void SetNumberOfCurves(int iCurves) { m_iNumberOfCurves = iCurves; }
    void WriteSaveOptions();

    CFZDAData* GetDAData() const;
    CCurveAcqSettings* GetCurrentSettings() const;

    // Writes the chosen files of the views (iIndex -1 every view, else that one) and of the IV
    // curves (iIndex then the point), each through a temporary file; a file not written is listed
    // and the rest go on. The running number advances once per curve index and once more after
    // the averages and images.
    void SaveCurves(bool bViews, bool bSingleCurve, bool bIV, int iIndex, bool bNotify);
    // The IV files of point iCurve from the private copy; the failed paths, each with "\n".
    CString SaveIVCurves(int iFlags, int iCurve, CCurveIV* pCurve, std::vector<CString>& arrSaved);

    // The name parts of the saved files.
    static CString GetCurveSuffix(const CCurve* pCurve, bool bAverage);
    static CString GetIVSuffix(bool bAverage, bool bDerivative);
    // A channel name as part of a file name: "/", "\" and control characters become "_".
    static CString FileNamePart(const CString& strName);

    // Puts an image of curves where its path says; true when it is there.
    using ImageWriter_t = std::function<bool(CImageSTM&, const CString&)>;
    static bool WriteImageFile(CImageSTM& image, const CString& strPath);
    // The images of view iView, one a line of its curves, its rows the curves of the run, each
    // handed to the writer under its path. bAllShown: the view shows all the run's curves, and
    // the images take the lines of one curve.
    void SaveViewImages(int iView, const CString& strPart, std::vector<CString>& arrSaved, CString& strErrors,
                        const ImageWriter_t& write = WriteImageFile, bool bAllShown = false);

private:
    int KindNumber() const;
    // "_" + Y channel + unit tag (+ "_vs_" + X channel) of view v.
    CString ChannelPart(int iView, const CString& strUnitTag) const;
    // View iView's curve iCurve (-1 the average) into pCurve, as the shown curves are filled; without
    // bHeader the builders leave the header as it was.
    void FillViewCurve(int iView, int iCurve, CCurve* pCurve, bool bHeader = true) const;
    // A copy of view iView's display curve to fill and write; null without a display curve. With
    // bOneCurve, a display of all the run's curves (a pair of lines each) is copied with the lines
    // of one curve only.
    std::unique_ptr<CCurve> CopyOfViewCurve(int iView, bool bOneCurve) const;
    // The slow axis of view iView's image of iRows curves: 0 nm for curves taken where the
    // tip is, the distance between the first and last points of a regular line of acquisition
    // points, else 1 a.u.; pCopy is the working copy it fills.
    CMeasure ViewSlowAxis(int iView, CCurve* pCopy, int iRows) const;
    // The curve set of view iView: every curve of the run, each with its place in the scan turned
    // by the scan angle and measured from the scan's corner, over the acquisition's base image;
    // bAllShown as for the images.
    void SaveViewCurveSet(int iView, const CString& strPart, bool bAllShown, std::vector<CString>& arrSaved,
                          CString& strErrors);
    // The images of point iCurve's IV curves, one a line, built in pCurve.
    void SaveIVImages(int iCurve, CCurveIV* pCurve, bool bDerivative, const CString& strBase,
                      std::vector<CString>& arrSaved, CString& strErrors);
    // Writes the curve; the path goes to the saved list or, with "\n", to the error text.
    static void WriteCurve(CCurve* pCurve, const CString& strPath, std::vector<CString>& arrSaved,
                           CString& strErrors);

    int m_iSaveFlags[VIEWS] = {};
    int m_iIVSaveFlags = 0;
    int m_iNumberOfCurves = 0;
    bool m_bSaveIV = false;
    CString m_strKind;
};
