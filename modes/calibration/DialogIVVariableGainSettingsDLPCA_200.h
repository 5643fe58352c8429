#pragma once

#include <memory>
#include <vector>

#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CCmdUI;
class CComboBox;
class CWnd;

// The acquisition's bar of the DLPCA-200 current amplifier: the gain as a power of ten in V/A
// (3 to 9 in Low Noise, 5 to 11 in High Speed), DC or AC coupling, Low Noise or High Speed, and the
// fit of the input offset. Its state is the document's CIVVariableGainSettings; each choice goes to
// the amplifier through the DSP. With another preamplifier the bar initialises nothing.
class CDialogIVVariableGainSettingsDLPCA_200 : public CZoltDialogBar
{
public:
    static constexpr const char* CAPTION = "DLPCA-200";
    static constexpr int LAST_GAIN_INDEX = 6;

    CDialogIVVariableGainSettingsDLPCA_200();
    ~CDialogIVVariableGainSettingsDLPCA_200() override;
    CDialogIVVariableGainSettingsDLPCA_200(const CDialogIVVariableGainSettingsDLPCA_200&) = delete;
    CDialogIVVariableGainSettingsDLPCA_200& operator=(const CDialogIVVariableGainSettingsDLPCA_200&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogIVVariableGainSettingsDLPCA_200"; }
    void InitToolTips() override;

    // The converter takes the index (0 to 6; others are ignored); with bSend the amplifier gets
    // it too. The panels hear that the input gain changed.
    void SetGain(int iIndex, bool bSend);
    // Low Noise or High Speed: the exponents are listed anew and, with bSend, sent.
    void SetHighSpeed(bool bHighSpeed, bool bSend);
    // The exponents of the present mode; iIndex selects one, -1 keeps the exponent chosen before
    // where the new list has it (else the first after entry 0 or 1, the last after any other).
    // The selection becomes the converter's gain index, unsent.
    void FillGainList(int iIndex);
    // The gain index, coupling and mode to the amplifier, the DSP thread held idle.
    static void SendDLPCA200Settings();

protected:
    BOOL OnInitDialog() override;
    void OnGainChanged();
    void OnCoupling(UINT nID);
    void OnMode(UINT nID);
    void OnFitOffset();
    void OnUpdateGainCaption(CCmdUI* pCmdUI);
    void OnUpdateFitOffset(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    CComboBox* GetGainCombo() const;

    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};
