#pragma once

#include <memory>

#include "controls/DialogResizing.h"
#include "controls/NumericEdit.h"

class CImageSTM;

// "Derivative Advanced": the interval of an image's derivative along its rows, automatic, a
// percentage of the columns (at most 50) or a number of points (at most half of them), the two
// fields kept consistent when one is left. OK runs the derivative on a copy of the image, opens
// the result and keeps the choice in "Derivate Settings Image" of the main settings. GUI thread
// only.
class CDialogDerivateImage : public CDialogResizing
{
public:
    static constexpr const char* CAPTION = "Derivative Advanced";
    static constexpr const char* SECTION = "Derivate Settings Image";
    static constexpr const char* KEY_POINTS_WIDTH = "Interval Width(number of points)";
    static constexpr const char* KEY_PERCENTAGE_WIDTH = "Interval Width(percentage)";
    static constexpr const char* KEY_AUTO = "Auto";
    static constexpr const char* KEY_PERCENTAGE = "Percentage";
    static constexpr const char* KEY_POINTS = "Points";
    static constexpr const char* MESSAGE_TOO_BIG = "Number of points too big. Please change settings\n";
    static constexpr const char* MESSAGE_BAD_SIZE =
        "With this Image is not posible to do de Denivate.\n (Incorrect number of points)\n";
    static constexpr double DEFAULT_PERCENTAGE = 7.0;
    static constexpr int MAXIMUM_COLUMNS = 4096;
    static constexpr int MINIMUM_COLUMNS = 3;

    CDialogDerivateImage(const CImageSTM* pImage, CWnd* pParent = nullptr);
    ~CDialogDerivateImage() override;

    const char* GetRuntimeClassName() const override { return "CDialogDerivateImage"; }
    // -1 for automatic and after Cancel; the percentage of the columns (truncated) or the points.
    int GetIntervalPoints() const;
    int GetPoints() const { return m_iPoints; }
    double GetPercentage() const { return m_lfPercentage; }

protected:
    BOOL OnInitDialog() override;
    // Enter runs the derivative as OK does.
    void OnOK() override;
    void OnCancel() override;
    void OnMode(UINT nID);
    void OnDerivateOk();
    LRESULT OnFieldLeft(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void ShowMode();
    void ReadFields();
    void WriteSettings() const;

    CNumericEdit m_editPoints;
    CNumericEdit m_editPercentage;
    bool m_bAuto = true;
    bool m_bPercentage = false;
    bool m_bPoints = false;
    bool m_bInitialised = false;
    int m_iPoints = 0;
    double m_lfPercentage = DEFAULT_PERCENTAGE;
    // The columns of the image: the points along the derivative.
    int m_nPointCount = 0;
    std::unique_ptr<CImageSTM> m_pCopy;
};
