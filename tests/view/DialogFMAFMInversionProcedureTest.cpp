#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "common/MessageBoxRecorder.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "data/ImageSpectroscopyImaging.h"
#include "foundation/ParametersFile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "spectroscopy/SpectroscopyImagingView.h"
#include "view/CurveWindowTest.h"
#include "view/DialogFMAFMInversionProcedure.h"
#include "view/STMView.h"

namespace
{
void Click(CDialog* pDialog, int nID)
{
    pDialog->SendMessage(WM_COMMAND, static_cast<WPARAM>(nID), 0);
    PumpPendingMessages();
}

bool IsEnabled(CDialog* pDialog, int nID)
{
    return pDialog->GetDlgItem(nID)->IsWindowEnabled() != FALSE;
}

CString Text(CDialog* pDialog, int nID)
{
    CString text;
    pDialog->GetDlgItemText(nID, text);
    return text;
}

using Inversion_t = CDialogFMAFMInversionProcedure;
} // namespace

class DialogFMAFMInversionProcedureTest : public CurveWindowTest
{
protected:
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        CurveWindowTest::TearDown();
    }
    // A frequency shift falling towards the surface over 0 .. 10 nm, in Hz.
    CCurveView* OpenShift(int nLines = 1, const char* yUnit = "Hz")
    {
        return Open([](double z) { return -20.0 + z; }, 41, "nm", yUnit, nLines);
    }
    // The window's command; the selection answers with the candidates it is given (all of them in
    // multiple mode, the first in single mode) and the inversion dialog, the first time it shows,
    // gets the action and then, when still open, Cancel.
    void Run(CCurveView* pView, UINT nCommand, const std::function<void(Inversion_t*)>& action)
    {
        bool bRan = false;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                if (auto* pSelect = dynamic_cast<CImageSTMSelectDialog*>(pDialog))
                {
                    m_iSelections++;
                    pSelect->SendMessage(WM_COMMAND, m_bSelectAll ? IDC_BUTTON_STM_SELECT_ALL : IDC_T1, 0);
                    if (m_bSelectAll)
                        pSelect->SendMessage(WM_COMMAND, IDOK, 0);
                    PumpPendingMessages();
                    return;
                }
                auto* pOwn = dynamic_cast<Inversion_t*>(pDialog);
                if (!pOwn || bRan)
                    return;
                bRan = true;
                PumpPendingMessages();
                action(pOwn);
                if (pOwn->GetSafeHwnd() && pOwn->IsWindowVisible())
                    Click(pOwn, IDC_BUTTON_CANCEL);
            });
        Command(pView, nCommand);
        SetDialogTestHook({});
        EXPECT_TRUE(bRan);
    }
    // A shift image of rows x columns, Z along the rows in nm and the shift in Hz, in its window.
    CSTMView* OpenShiftImage(int rows, int columns)
    {
        auto* pImage = new CImageSTM;
        pImage->SetSize(rows, columns);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                pImage->m_mxData[r][c] = -20.0 + 0.01 * r + 0.001 * c;
        pImage->UpdateLimits();
        pImage->SetXAmplitude(CMeasure(columns, "nm"));
        pImage->SetYAmplitude(CMeasure(rows * 0.01, "nm"));
        pImage->SetZAmplitude(CMeasure(1.0, "Hz"));
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pImage, false);
        return pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
    }
    // The window's inversion command: the dialog is checked, then OK waits for the worker, whose
    // end closes it. The graph of the last document opened, when the two outputs opened.
    CGraph* InvertByOK(CView* pView, const std::function<void(Inversion_t*)>& check)
    {
        std::unique_ptr<CArray<CDocument*>> pBefore(GetAllDocuments());
        bool bClosed = false;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                auto* pOwn = dynamic_cast<Inversion_t*>(pDialog);
                if (!pOwn)
                    return;
                check(pOwn);
                Click(pOwn, IDOK);
                for (int i = 0; i < 500 && pOwn->IsWindowVisible(); ++i)
                {
                    Sleep(10);
                    PumpPendingMessages();
                }
                bClosed = !pOwn->IsWindowVisible();
            });
        pView->GetParentFrame()->SendMessage(WM_COMMAND, ID_FM_AFM_INVERSION_PROCEDURE, 0);
        PumpPendingMessages();
        SetDialogTestHook({});
        EXPECT_TRUE(bClosed);
        std::unique_ptr<CArray<CDocument*>> pAfter(GetAllDocuments());
        if (pAfter->GetSize() != pBefore->GetSize() + 2)
        {
            ADD_FAILURE() << pAfter->GetSize() - pBefore->GetSize() << " documents opened";
            return nullptr;
        }
        auto* pDoc = dynamic_cast<CSTMDoc*>(pAfter->GetAt(pAfter->GetSize() - 1));
        return pDoc ? pDoc->GetGraph() : nullptr;
    }
    int m_iSelections = 0;
    bool m_bSelectAll = false;
};

// Z in nm and the shift in Hz need no calibration: both edits show the factor, stay disabled and
// their labels name the units; outputs that need an amplitude or an excitation are off.
TEST_F(DialogFMAFMInversionProcedureTest, UnitsThatConvertFixTheirCalibrations)
{
    CCurveView* pView = OpenShift();
    ASSERT_NE(pView, nullptr);
    Run(pView, ID_FM_AFM_INVERSION_PROCEDURE,
        [](Inversion_t* pDialog)
        {
            EXPECT_EQ(pDialog->GetEdit(0).GetValue(), 10.0);
            EXPECT_FALSE(IsEnabled(pDialog, IDC_EDIT_FM_AFM_Z_PIEZO_CALIB));
            EXPECT_EQ(Text(pDialog, IDC_STATIC_FM_AFM_LABEL_Z_PIEZO_CAL), "Z Piezo Calibration (\xC5/nm):");
            EXPECT_EQ(pDialog->GetEdit(1).GetValue(), 1.0);
            EXPECT_FALSE(IsEnabled(pDialog, IDC_EDIT_FM_AFM_FM_SENS));
            EXPECT_EQ(Text(pDialog, IDC_STATIC_FM_AFM_LABEL_FM_SENS), "FM Sensitivity (Hz/Hz):");
            for (int nID : {IDC_CHECK_FM_AFM_OUTPUT_2, IDC_CHECK_FM_AFM_OUTPUT_3, IDC_CHECK_FM_AFM_OUTPUT_5})
            {
                EXPECT_FALSE(IsEnabled(pDialog, nID)) << nID;
                EXPECT_EQ(pDialog->IsDlgButtonChecked(nID), static_cast<UINT>(BST_UNCHECKED)) << nID;
            }
            EXPECT_TRUE(IsEnabled(pDialog, IDC_CHECK_FM_AFM_OUTPUT_6));
            EXPECT_FALSE(IsEnabled(pDialog, IDC_EDIT_FM_AFM_AMPLITUDE_CALIBRATION));
            EXPECT_TRUE(IsEnabled(pDialog, IDC_EDIT_FM_AFM_RESONANT_FREQ));
        });
    // A shift in volts keeps its sensitivity free.
    CCurveView* pVolts = OpenShift(1, "V");
    ASSERT_NE(pVolts, nullptr);
    Run(pVolts, ID_FM_AFM_INVERSION_PROCEDURE,
        [](Inversion_t* pDialog) { EXPECT_TRUE(IsEnabled(pDialog, IDC_EDIT_FM_AFM_FM_SENS)); });
}

// OK with stale results computes first and closes after the computation; a cleared output
// leaves its preview empty and opens nothing; the frequency shift opens in Hz against Z in A.
TEST_F(DialogFMAFMInversionProcedureTest, OKComputesFirstAndOpensTheCheckedOutputs)
{
    CCurveView* pView = OpenShift();
    ASSERT_NE(pView, nullptr);
    const std::vector<CSTMDoc*> before = CurveDocuments();
    Run(pView, ID_FM_AFM_INVERSION_PROCEDURE,
        [](Inversion_t* pDialog)
        {
            pDialog->CheckDlgButton(IDC_CHECK_FM_AFM_OUTPUT_6, BST_UNCHECKED);
            Click(pDialog, IDC_CHECK_FM_AFM_OUTPUT_6);
            Click(pDialog, IDOK);
            // The computation's own OK has closed the dialog.
            EXPECT_FALSE(pDialog->IsWindowVisible());
        });
    const std::vector<CCurve*> opened = NewCurves(before);
    ASSERT_EQ(opened.size(), 2u);
    std::vector<CString> units;
    for (const CCurve* pCurve : opened)
        units.push_back(pCurve->GetYUnit());
    EXPECT_EQ(units, (std::vector<CString>{"Hz", "nN"}));
    EXPECT_EQ(opened[0]->GetXUnit(), "\xC5");
    ASSERT_EQ(opened[0]->GetNumberOfPoints(0), 41);
    // 10 A per nm of Z, the shift as it was: at 5 nm, 50 A and -15 Hz.
    EXPECT_NEAR(opened[0]->GetX(0, 20), 50.0, 1e-9);
    EXPECT_NEAR(opened[0]->GetY(0, 20), -15.0, 1e-9);
}

// A computation that cannot be done says why and leaves the dialog open; OK asks again each time
// and never loops.
TEST_F(DialogFMAFMInversionProcedureTest, ARefusedComputationSaysWhyAndKeepsTheDialog)
{
    CCurveView* pView = OpenShift();
    ASSERT_NE(pView, nullptr);
    std::vector<CString> boxes;
    RecordMessageBoxes(&boxes);
    const std::vector<CSTMDoc*> before = CurveDocuments();
    Run(pView, ID_FM_AFM_INVERSION_PROCEDURE,
        [](Inversion_t* pDialog)
        {
            pDialog->GetEdit(2).SetValue(0.0);
            Click(pDialog, IDOK);
            EXPECT_TRUE(pDialog->IsWindowVisible());
            EXPECT_FALSE(pDialog->m_bCloseAfter);
            Click(pDialog, IDOK);
            EXPECT_TRUE(pDialog->IsWindowVisible());
        });
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], CString(Inversion_t::FAILED_TEXT) + ":\n" + Inversion_t::REFUSAL_FREQUENCY);
    EXPECT_TRUE(NewCurves(before).empty());
}

// Apply fills the previews without closing; a second OK without changes opens what they hold.
TEST_F(DialogFMAFMInversionProcedureTest, ApplyThenOKOpensWithoutComputingAgain)
{
    CCurveView* pView = OpenShift(2);
    ASSERT_NE(pView, nullptr);
    const std::vector<CSTMDoc*> before = CurveDocuments();
    Run(pView, ID_FM_AFM_INVERSION_PROCEDURE,
        [](Inversion_t* pDialog)
        {
            EXPECT_EQ(pDialog->GetOutputPreview(Inversion_t::SLOT_FORCE).GetGraph(), nullptr);
            Click(pDialog, ID_APPLY);
            ASSERT_TRUE(pDialog->IsWindowVisible());
            const auto* pForce =
                dynamic_cast<const CCurve*>(pDialog->GetOutputPreview(Inversion_t::SLOT_FORCE).GetGraph());
            ASSERT_NE(pForce, nullptr);
            EXPECT_EQ(pForce->GetNumberOfLines(), 2);
            EXPECT_EQ(pDialog->GetOutputPreview(Inversion_t::SLOT_AMPLITUDE).GetGraph(), nullptr);
            EXPECT_FALSE(pDialog->m_bDirty);
            Click(pDialog, IDOK);
        });
    // Frequency shift and force: the force against the effective distance needs an amplitude.
    EXPECT_EQ(NewCurves(before).size(), 2u);
}

// The amplitude comes from another open curve of the same size: its unit calibrates, its label
// names it, the outputs that need it come free; Clear takes it away again without a new result.
TEST_F(DialogFMAFMInversionProcedureTest, TheAmplitudeIsSelectedAmongCompatibleCurvesAndCleared)
{
    CCurveView* pView = OpenShift();
    ASSERT_NE(pView, nullptr);
    // Not compatible: another size; compatible: same X range and points, amplitude in nm.
    ASSERT_NE(Open([](double) { return 1.0; }, 11, "nm", "nm"), nullptr);
    ASSERT_NE(Open([](double z) { return 1.0 + 0.01 * z; }, 41, "nm", "nm"), nullptr);
    Run(pView, ID_FM_AFM_INVERSION_PROCEDURE,
        [](Inversion_t* pDialog)
        {
            Click(pDialog, IDC_BUTTON_FM_AFM_SELECT_INPUT_AMPLITUDE);
            const auto* pAmplitude = dynamic_cast<const CCurve*>(pDialog->GetAmplitudeInput());
            ASSERT_NE(pAmplitude, nullptr);
            EXPECT_EQ(pAmplitude->GetNumberOfPoints(0), 41);
            EXPECT_EQ(pDialog->GetEdit(5).GetValue(), 10.0);
            EXPECT_EQ(Text(pDialog, IDC_STATIC_FM_AFM_LABEL_AMPLITUDE_CAL),
                      "Amplitude Calibration (\xC5/nm):");
            EXPECT_TRUE(IsEnabled(pDialog, IDC_CHECK_FM_AFM_OUTPUT_2));
            EXPECT_TRUE(IsEnabled(pDialog, IDC_EDIT_FM_AFM_AMPLITUDE_CALIBRATION));
            pDialog->CheckDlgButton(IDC_CHECK_FM_AFM_OUTPUT_2, BST_CHECKED);
            Click(pDialog, IDC_CHECK_FM_AFM_OUTPUT_2);
            Click(pDialog, ID_APPLY);
            ASSERT_NE(pDialog->GetOutputPreview(Inversion_t::SLOT_AMPLITUDE).GetGraph(), nullptr);
            Click(pDialog, IDC_BUTTON_FM_AFM_CLEAR_INPUT_AMPLITUDE);
            EXPECT_EQ(pDialog->GetAmplitudeInput(), nullptr);
            EXPECT_FALSE(pDialog->m_bDirty);
            EXPECT_FALSE(IsEnabled(pDialog, IDC_CHECK_FM_AFM_OUTPUT_2));
        });
    EXPECT_EQ(m_iSelections, 1);
}

// In multiple mode the inputs cannot change, and OK opens the main curve's outputs and one set
// per further picked curve.
TEST_F(DialogFMAFMInversionProcedureTest, MultipleModeOpensOneSetPerPickedCurve)
{
    CCurveView* pView = OpenShift();
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(Open([](double z) { return -30.0 + z; }, 41, "nm", "Hz"), nullptr);
    const std::vector<CSTMDoc*> before = CurveDocuments();
    m_bSelectAll = true;
    Run(pView, ID_FM_AFM_INVERSION_PROCEDURE_MULTIPLE,
        [](Inversion_t* pDialog)
        {
            for (int nID :
                 {IDC_BUTTON_FM_AFM_SELECT_INPUT_AMPLITUDE, IDC_BUTTON_FM_AFM_CLEAR_INPUT_AMPLITUDE,
                  IDC_BUTTON_FM_AFM_SELECT_INPUT_EXC_SIGNAL, IDC_BUTTON_FM_AFM_CLEAR_INPUT_EXC_SIGNAL})
                EXPECT_FALSE(IsEnabled(pDialog, nID)) << nID;
            Click(pDialog, IDOK);
        });
    // Frequency shift and force, twice.
    const std::vector<CCurve*> opened = NewCurves(before);
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_NEAR(opened[2]->GetY(0, 0), -30.0, 1e-9);
}

// Parameters stored in other units come in the edits' units; a unit that does not convert is
// taken as stored; the file written holds every key with its unit.
TEST_F(DialogFMAFMInversionProcedureTest, ParametersAreConvertedOnLoadingAndSavedWithTheirUnits)
{
    CCurveView* pView = OpenShift(1, "V");
    ASSERT_NE(pView, nullptr);
    Run(pView, ID_FM_AFM_INVERSION_PROCEDURE,
        [](Inversion_t* pDialog)
        {
            CParametersFile file;
            file.SetMeasure(Inversion_t::SECTION, "Z Piezo Calibration", CMeasure(1.0, "nm/V"));
            file.SetMeasure(Inversion_t::SECTION, "FM Sensitivity", CMeasure(2.0, "mV/Hz"));
            file.SetMeasure(Inversion_t::SECTION, "Resonant Frequency", CMeasure(150.0, "kHz"));
            file.SetMeasure(Inversion_t::SECTION, "Spring Constant", CMeasure(3.0, "s"));
            file.SetNumber(Inversion_t::SECTION, "Q Value", 450.0);
            pDialog->LoadParameters(&file);
            EXPECT_NEAR(pDialog->GetEdit(0).GetValue(), 10.0, 1e-12);
            EXPECT_NEAR(pDialog->GetEdit(1).GetValue(), 0.002, 1e-12);
            EXPECT_NEAR(pDialog->GetEdit(2).GetValue(), 150000.0, 1e-6);
            EXPECT_EQ(pDialog->GetEdit(3).GetValue(), 3.0);
            EXPECT_EQ(pDialog->GetEdit(6).GetValue(), 450.0);
            CParametersFile saved;
            pDialog->SaveParameters(&saved);
            EXPECT_EQ(saved.GetMeasure(Inversion_t::SECTION, "Resonant Frequency").GetUnit(), "Hz");
            EXPECT_EQ(saved.GetMeasure(Inversion_t::SECTION, "Z Piezo Calibration").GetValue(""), 10.0);
            EXPECT_EQ(saved.GetNumber(Inversion_t::SECTION, "Q Value"), 450.0);
            EXPECT_EQ(saved.GetSectionKeys(Inversion_t::SECTION).GetSize(), Inversion_t::PARAMETERS);
        });
}

// OK on an image waits for the worker, which closes the dialog; the outputs open as images.
TEST_F(DialogFMAFMInversionProcedureTest, AnImageOKOpensItsOutputsAsImages)
{
    CSTMView* pView = OpenShiftImage(16, 4);
    ASSERT_NE(pView, nullptr);
    SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDYES; });
    const auto* pForce = dynamic_cast<const CImageSTM*>(InvertByOK(pView, [](Inversion_t*) {}));
    ASSERT_NE(pForce, nullptr);
    EXPECT_EQ(pForce->GetZAmplitude().GetUnit(), "nN");
    EXPECT_EQ(pForce->GetColumns(), 4);
}

// A map inverts from its window's command on the worker too: its ramp in nm fixes the Z
// calibration, and OK opens the frequency-shift and force maps in map windows.
TEST_F(DialogFMAFMInversionProcedureTest, AMapOKOpensItsOutputsAsMaps)
{
    auto* pMap = new CImageSpectroscopyImaging;
    pMap->Reshape(3, 2, 12);
    for (int k = 0; k < 12; ++k)
    {
        pMap->SetRampValue(k, CMeasure(1.0 * k, "nm"));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c)
                pMap->SetDataValue(c, r, k, -20.0 + k + r, true);
    }
    pMap->SetSpectroscopyAmplitude(CMeasure(1.0, "Hz"));
    CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pMap, false);
    auto* pView = pDoc ? dynamic_cast<CSpectroscopyImagingView*>(pDoc->GetFirstView()) : nullptr;
    ASSERT_NE(pView, nullptr);
    const auto* pForce = dynamic_cast<const CImageSpectroscopyImaging*>(
        InvertByOK(pView,
                   [](Inversion_t* pDialog)
                   {
                       EXPECT_EQ(pDialog->GetEdit(0).GetValue(), 10.0);
                       EXPECT_FALSE(IsEnabled(pDialog, IDC_EDIT_FM_AFM_FM_SENS));
                       EXPECT_FALSE(IsEnabled(pDialog, IDC_CHECK_FM_AFM_OUTPUT_6));
                   }));
    ASSERT_NE(pForce, nullptr);
    EXPECT_EQ(pForce->GetSpectroscopyAmplitude().GetUnit(), "nN");
}

// Save writes the parameters as a text of their own and Load brings them back; a path that
// cannot be written is told with the file's name.
TEST_F(DialogFMAFMInversionProcedureTest, SaveAndLoadGoThroughParameterFiles)
{
    CCurveView* pView = OpenShift(1, "V");
    ASSERT_NE(pView, nullptr);
    const std::filesystem::path path = m_folder.Path() / "lever.txt";
    const std::filesystem::path unwritable = m_folder.Path() / "missing" / "lever.txt";
    std::vector<CString> boxes;
    RecordMessageBoxes(&boxes);
    Run(pView, ID_FM_AFM_INVERSION_PROCEDURE,
        [&](Inversion_t* pDialog)
        {
            pDialog->GetEdit(3).SetValue(2.5);
            SetFileDialogTestHook([&](const CFileDialog&) { return CString(path.string().c_str()); });
            Click(pDialog, IDC_BUTTON_FM_AFM_SAVE_PARAMETERS);
            CParametersFile saved;
            ASSERT_TRUE(saved.ReadFromFile(path.string().c_str()));
            EXPECT_EQ(saved.GetMeasure(Inversion_t::SECTION, "Spring Constant"), CMeasure(2.5, "N/m"));
            pDialog->GetEdit(3).SetValue(7.0);
            Click(pDialog, IDC_BUTTON_FM_AFM_LOAD_PARAMETERS);
            EXPECT_EQ(pDialog->GetEdit(3).GetValue(), 2.5);
            SetFileDialogTestHook([&](const CFileDialog&) { return CString(unwritable.string().c_str()); });
            Click(pDialog, IDC_BUTTON_FM_AFM_SAVE_PARAMETERS);
            SetFileDialogTestHook({});
        });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Find("Problems overwritting lever.txt:\n"), 0) << boxes[0].GetString();
}

// An image inverts on the worker: Cancel stops it and keeps the dialog open, Esc meanwhile does
// nothing; an image not acquired in 3D modes asks first, and No opens nothing.
TEST_F(DialogFMAFMInversionProcedureTest, AnImageComputationIsStoppedByCancelAndNotByEsc)
{
    CSTMView* pView = OpenShiftImage(2048, 64);
    ASSERT_NE(pView, nullptr);
    std::vector<CString> questions;
    SetMessageBoxTestHook(
        [&](const MessageBoxParams_t& params)
        {
            questions.push_back(params.strText);
            return questions.size() == 1 ? IDNO : IDYES;
        });
    bool bRan = false;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pOwn = dynamic_cast<Inversion_t*>(pDialog);
            if (!pOwn || bRan)
                return;
            bRan = true;
            Click(pOwn, ID_APPLY);
            ASSERT_TRUE(pOwn->IsRunning());
            EXPECT_FALSE(IsEnabled(pOwn, IDOK));
            EXPECT_FALSE(IsEnabled(pOwn, IDC_BUTTON_FM_AFM_SELECT_INPUT_AMPLITUDE));
            pOwn->SendMessage(WM_COMMAND, IDCANCEL, 0);
            EXPECT_TRUE(pOwn->IsWindowVisible());
            Click(pOwn, IDC_BUTTON_CANCEL);
            EXPECT_FALSE(pOwn->IsRunning());
            EXPECT_TRUE(pOwn->IsWindowVisible());
            EXPECT_TRUE(pOwn->m_bDirty);
            EXPECT_EQ(pOwn->GetOutputPreview(Inversion_t::SLOT_FORCE).GetGraph(), nullptr);
            EXPECT_TRUE(IsEnabled(pOwn, IDOK));
            Click(pOwn, IDC_BUTTON_CANCEL);
            EXPECT_FALSE(pOwn->IsWindowVisible());
        });
    pView->GetParentFrame()->SendMessage(WM_COMMAND, ID_FM_AFM_INVERSION_PROCEDURE, 0);
    PumpPendingMessages();
    EXPECT_FALSE(bRan);
    pView->GetParentFrame()->SendMessage(WM_COMMAND, ID_FM_AFM_INVERSION_PROCEDURE, 0);
    PumpPendingMessages();
    SetDialogTestHook({});
    EXPECT_TRUE(bRan);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0], Inversion_t::NOT_3D_MODES_QUESTION);
}
