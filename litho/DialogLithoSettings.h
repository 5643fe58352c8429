#pragma once

#include <memory>
#include <vector>

#include "foundation/Measure.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CCmdUI;
class CNumericColorEdit;
class CScrollBar;

// "Lithography settings": the bar docked on the left of the lithography frame. Its number fields
// (size of the area, the two simulation speeds, the design window's grid steps) take effect only
// on Update or Enter in a field; the two check boxes, the font of text instructions and the
// drawing configuration act at once. Configurations are added under a lower-cased name with an
// empty start and finish code, and removed with their files. GUI thread only, but for the speed
// setters with bFromThread.
class CDialogLithoSettings : public CZoltDialogBar
{
public:
    // The fields in the order of the bar.
    enum Field_t
    {
        FIELD_SIZE,
        FIELD_HORIZONTAL_SPEED,
        FIELD_VERTICAL_SPEED,
        FIELD_GRID_X,
        FIELD_GRID_Y,
        FIELD_COUNT
    };
    static constexpr const char* NEW_ENTRY = "(new...)";
    static constexpr const char* DEFAULT_CONFIG = "none";

    CDialogLithoSettings();
    ~CDialogLithoSettings() override;

    // A new configuration's name is a plain file name that is not "(new...)"; refused with a
    // message otherwise.
    static bool AcceptNewConfigName(const CString& name);

    const char* GetRuntimeClassName() const override { return "CDialogLithoSettings"; }
    // Once the window exists: the fields from the settings, the configurations listed and
    // selected, and the values applied once.
    void InitToolTips() override;

    // The fields' values; the size in nm.
    CMeasure GetSize() const;
    double GetHorizontalSpeed() const;
    double GetVerticalSpeed() const;
    double GetGridStepX() const;
    double GetGridStepY() const;
    // The size shown in nm; a size whose unit is no length is ignored.
    void SetSize(const CMeasure& size);
    // Shown as applied; bFromThread for a caller off the bar's thread (the run).
    void SetHorizontalSpeed(double lfSpeed, bool bFromThread);
    void SetVerticalSpeed(double lfSpeed, bool bFromThread);

    // Selects a listed name (regardless of case) and makes it the settings' configuration;
    // otherwise nothing.
    void SelectConfiguration(const CString& strName);
    // The configurations of the lithography folder, then "(new...)"; the settings' one selected,
    // else "none", else the first, which the settings and the code manager then take.
    void RefillConfigurations();

    CNumericColorEdit* GetField(Field_t field) const { return m_pFields[field].get(); }
    CComboBox* GetConfigCombo() { return &m_comboConfig; }
    CString GetFontFileText() const { return m_strFontFile; }

protected:
    BOOL OnInitDialog() override;
    void OnClose();
    void OnDestroy();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnUpdateSettings();
    LRESULT OnNumericEnter(WPARAM wParam, LPARAM lParam);
    void OnShowTipPosition();
    void OnFitToWindow();
    void OnChangeFont();
    void OnDrawConfSelected();
    void OnRemoveConfig();
    void OnUpdateRemoveConfig(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    // A configuration listed that Remove may delete: not "none", and not the list's "(new...)".
    static bool IsRemovable(const CString& name);
    void ReadControls();
    CString GetSelectedConfig() const;
    void RefreshControls();
    // The index of the entry equal to the name regardless of case, -1 when none is.
    int FindConfig(const CString& strName) const;
    // The previous name comes back in the list (Cancel, a refused name).
    void Reselect(const CString& strName);
    void AddConfiguration(const CString& strPrevious);
    void SetSpeed(Field_t field, double lfSpeed, bool bFromThread);

    std::unique_ptr<CNumericColorEdit> m_pFields[FIELD_COUNT];
    CEdit m_editFontFile;
    CButton m_checkShowTipPosition;
    CButton m_checkFitToWindow;
    CComboBox m_comboConfig;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
    BOOL m_bShowTipPosition = FALSE;
    BOOL m_bFitToWindow = FALSE;
    CString m_strFontFile;
    CString m_strDrawConf;
};
