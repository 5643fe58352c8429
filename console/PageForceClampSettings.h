#pragma once

#include <array>
#include <memory>

#include "controls/PropertyPageResizing.h"

class CCmdUI;
class CNumericColorEdit;

// The first page of the force-clamp sheet: the number of curves, the initial stage, the feedback's
// P and I during the run, the acquisition points, the interval files and Start. Each field writes
// the settings (GetForceClampSettings) the moment it changes. GUI thread only.
class CPageForceClampSettings : public CPropertyPageResizing
{
public:
    enum Edit_e
    {
        EDIT_CURVES,
        EDIT_INITIAL_TIME,
        EDIT_INITIAL_SET_POINT,
        EDIT_P,
        EDIT_I,
        EDIT_COUNT
    };

    CPageForceClampSettings();
    ~CPageForceClampSettings() override;

    const char* GetRuntimeClassName() const override { return "CPageForceClampSettings"; }
    BOOL OnInitDialog() override;

    // The fields and the check box show the settings again.
    void Refresh();
    // The initial set point converted from the old unit to the new one by the feedback's input
    // channel, and shown; nothing without a feedback channel.
    void OnSetPointUnitChanged(const CString& strOldUnit, const CString& strNewUnit);
    // The interval files, as the Save and Load buttons write and read them after their dialogs.
    void SaveIntervalsTo(const CString& strPath);
    void LoadIntervalsFrom(const CString& strPath);
    CNumericColorEdit* GetEdit(Edit_e eEdit) const { return m_arrEdits[eEdit].get(); }

protected:
    void OnDestroy();
    LRESULT OnNumericValueChanged(WPARAM wParam, LPARAM lParam);
    void OnCheckUseAcquisitionPoints();
    void OnButtonSave();
    void OnButtonLoad();
    void OnButtonStart();
    void OnUpdateStart(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateSetPointLabel();

    std::array<std::unique_ptr<CNumericColorEdit>, EDIT_COUNT> m_arrEdits;
    // False until the fields show the settings: what they are set up with is not written back.
    bool m_bFieldsReady = false;
};
