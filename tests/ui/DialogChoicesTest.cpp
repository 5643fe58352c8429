#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "app/DialogFavorite.h"
#include "app/DialogHardwareDetection.h"
#include "app/RepresentationSettingsPropertySheet.h"
#include "common/GuiTest.h"
#include "common/TemporaryFolder.h"
#include "console/DialogAmpliqHighVoltageFilters.h"
#include "console/DialogC6678LPF.h"
#include "console/DialogC6678Tests.h"
#include "console/DialogCAL9500.h"
#include "console/DialogDSPCalibration.h"
#include "console/DialogDSPTests.h"
#include "console/DialogDigitalGainsAndOffsets.h"
#include "console/DialogDigitalTest.h"
#include "console/DialogDriftCorrectionSettings.h"
#include "console/DialogElectrochemistry.h"
#include "console/DialogFanControl.h"
#include "console/DialogGenericTestParameters.h"
#include "console/DialogHighVoltageFilters.h"
#include "console/DialogInputChannels.h"
#include "console/DialogInputGainsAndOffsets.h"
#include "console/DialogMinichiller.h"
#include "console/DialogRetrace.h"
#include "console/DialogSavingOptions.h"
#include "console/DialogScanOptions.h"
#include "console/DialogScanningGains.h"
#include "console/DialogTessarelDigitalSignals.h"
#include "console/DialogTessarelMonitors.h"
#include "console/DialogTessarelTests.h"
#include "console/DialogVaxiMonitors.h"
#include "console/DialogVaxiTest.h"
#include "console/TopoDlgBar.h"
#include "controls/DialogAskForValue.h"
#include "controls/DialogWithEdit.h"
#include "controls/DlgFlashMsg.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/CurveDrawingSettingsPropertySheet.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "files/DialogExtractToFolder.h"
#include "files/FullInfoHeaderPropertySheet.h"
#include "foundation/IniFile.h"
#include "litho/DialogAcquisitionLithography.h"
#include "modes/DialogCantileverCalibration.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"
#include "process/DialogMatrixFilter.h"
#include "process/DialogMergeXYZ.h"
#include "process/DialogPopcornFilter.h"
#include "process/DialogRedim.h"
#include "process/DialogRemoveLines.h"
#include "process/DialogRotating.h"
#include "process/DialogSpotCleaner.h"
#include "process/FlattenPropertySheet.h"
#include "process/GraphProcessImageRecalibrate.h"
#include "process/ImageSTMMergeDialog.h"
#include "process/PropertySheetRecalibrate.h"
#include "resources/Resource.h"
#include "shell/AboutDialog.h"
#include "shell/CommonApp.h"
#include "shell/DialogCommentsSession.h"
#include "shell/DialogMoreWindows.h"
#include "shell/DialogShowToolBar.h"
#include "shell/ZoltDialogBar.h"
#include "shell/ZoltMainFrame.h"
#include "view/Dialog2dFFTFilter.h"

namespace
{
class CChoicesTestApp : public CCommonApp
{
public:
    CZoltMainFrame* GetRepresentationFrame() const override { return m_pFrame; }
    CZoltMainFrame* m_pFrame = nullptr;
};

// What a dialog is made from: the main frame it opens over and an image of the analysis face.
struct DialogWorld_t
{
    CWnd* pFrame;
    CImageSTM* pImage;
};

// One dialog as the program makes it, and the combo boxes that its data fill rather than a list
// of fixed items (they may be empty here).
struct DialogCase_t
{
    const char* pszName;
    std::function<std::unique_ptr<CDialog>(const DialogWorld_t&)> make;
    std::set<UINT> setFilledFromData = {};
};

template <class T, class... Args> std::unique_ptr<CDialog> Make(Args&&... args)
{
    return std::make_unique<T>(std::forward<Args>(args)...);
}

// A dialog added to the program joins here with one line.
const std::vector<DialogCase_t>& Dialogs()
{
    static CString s_strComments = "A comment";
    static const std::vector<DialogCase_t> s_arrDialogs = {
        {"2d FFT filter",
         [](const DialogWorld_t& world)
         {
             auto pDialog = std::make_unique<CDialog2dFFTFilter>(world.pFrame);
             pDialog->SetImage(world.pImage);
             return std::unique_ptr<CDialog>(std::move(pDialog));
         }},
        {"Remove lines", [](const DialogWorld_t& w) { return Make<CDialogRemoveLines>(w.pImage, w.pFrame); }},
        {"Popcorn filter", [](const DialogWorld_t& w) { return Make<CDialogPopcornFilter>(w.pFrame); }},
        {"Rotating", [](const DialogWorld_t& w) { return Make<CDialogRotating>(w.pFrame); }},
        {"Matrix filter",
         [](const DialogWorld_t& w)
         {
             auto pDialog = std::make_unique<CDialogMatrixFilter>(w.pFrame);
             pDialog->SetImage(w.pImage);
             return std::unique_ptr<CDialog>(std::move(pDialog));
         },
         {IDC_COMBO_SELECTION}},
        {"Spot cleaner", [](const DialogWorld_t& w) { return Make<CDialogSpotCleaner>(w.pImage, w.pFrame); }},
        {"Redimension",
         [](const DialogWorld_t& w)
         {
             return Make<CDialogRedim>(w.pImage->GetXAmplitude(), w.pImage->GetYAmplitude(), w.pFrame,
                                       w.pImage->GetRows(), w.pImage->GetColumns());
         }},
        {"Favorites", [](const DialogWorld_t& w) { return Make<CDialogFavorite>(0, w.pFrame); }},
        {"Flash message", [](const DialogWorld_t& w) { return Make<CDlgFlashMsg>(w.pFrame); }},
        {"Text",
         [](const DialogWorld_t& w) { return Make<CDialogWithEdit>("Name", "Name:", w.pFrame, "x"); }},
        {"Value", [](const DialogWorld_t& w)
         { return Make<CDialogAskForValue>("Size", "Size:", "nm", 1.0, w.pFrame); }},
        {"Show toolbar", [](const DialogWorld_t& w) { return Make<CDialogShowToolBar>(w.pFrame); }},
        {"About", [](const DialogWorld_t& w) { return Make<CAboutDialog>(w.pFrame); }},
        {"More windows", [](const DialogWorld_t& w) { return Make<CDialogMoreWindows>(w.pFrame); }},
        {"Session comments",
         [](const DialogWorld_t& w) { return Make<CDialogCommentsSession>(&s_strComments, true, w.pFrame); }},
        {"Cantilever calibration",
         [](const DialogWorld_t& w) { return Make<CDialogCantileverCalibration>(w.pFrame); }},
        {"Hardware detection",
         [](const DialogWorld_t& w) { return Make<CDialogHardwareDetection>(0, w.pFrame); }},
        {"Extract to folder", [](const DialogWorld_t& w)
         { return Make<CDialogExtractToFolder>(std::vector<CFileItem*>(), nullptr, w.pFrame); }},
        {"Select images",
         [](const DialogWorld_t& w)
         {
             CArray<CGraph*> arrCandidates;
             arrCandidates.Add(w.pImage);
             return Make<CImageSTMSelectDialog>(arrCandidates, w.pFrame, TRUE, FALSE);
         }},
        {"C6678 tests", [](const DialogWorld_t& w) { return Make<CDialogC6678Tests>(w.pFrame); }},
        {"C6678 filters", [](const DialogWorld_t& w) { return Make<CDialogC6678LPF>(w.pFrame); }},
        // The lines' signals come from the board's digital signals, which the acquisition makes.
        {"Digital signals",
         [](const DialogWorld_t& w) { return Make<CDialogTessarelDigitalSignals>(w.pFrame); },
         {IDC_COMBO_DIGITAL_SIGNALS0, IDC_COMBO_DIGITAL_SIGNALS0 + 1, IDC_COMBO_DIGITAL_SIGNALS0 + 2,
          IDC_COMBO_DIGITAL_SIGNALS0 + 3, IDC_COMBO_DIGITAL_SIGNALS0 + 4, IDC_COMBO_DIGITAL_SIGNALS0 + 5,
          IDC_COMBO_DIGITAL_SIGNALS0 + 6, IDC_COMBO_DIGITAL_SIGNALS0 + 7}},
        {"Tessarel tests", [](const DialogWorld_t& w) { return Make<CDialogTessarelTests>(w.pFrame); }},
        {"Tessarel monitors",
         [](const DialogWorld_t& w) { return Make<CDialogTessarelMonitors>(false, w.pFrame); }},
        {"DSP tests", [](const DialogWorld_t& w) { return Make<CDialogDSPTests>(w.pFrame); }},
        {"Digital test", [](const DialogWorld_t& w) { return Make<CDialogDigitalTest>(w.pFrame); }},
        {"Vaxi test", [](const DialogWorld_t& w) { return Make<CDialogVaxiTest>(w.pFrame); }},
        {"Vaxi monitors", [](const DialogWorld_t& w) { return Make<CDialogVaxiMonitors>(false, w.pFrame); }},
        {"Input gains and offsets",
         [](const DialogWorld_t& w) { return Make<CDialogInputGainsAndOffsets>(w.pFrame); }},
        {"Saving options", [](const DialogWorld_t& w) { return Make<CDialogSavingOptions>(w.pFrame); }},
        {"DSP calibration", [](const DialogWorld_t& w) { return Make<CDialogDSPCalibration>(0, w.pFrame); }},
        {"Settings", [](const DialogWorld_t& w)
         { return Make<CRepresentationSettingsPropertySheet>("Settings", w.pFrame, 0); }},
        {"Flatten",
         [](const DialogWorld_t& w) {
             return Make<CFlattenPropertySheet>("Flatten", w.pImage, true, true, true, true, true, w.pFrame);
         }},
        {"Recalibrate",
         [](const DialogWorld_t& w)
         {
             return Make<CPropertySheetRecalibrate>(
                 "Recalibrate", w.pImage, CGraphProcessImageRecalibrate::RELATIVE_Z_DEFAULT, w.pFrame);
         }},
        {"Drawing Settings",
         [](const DialogWorld_t& w)
         {
             static CCurveDrawingSettings s_settings(1);
             return Make<CCurveDrawingSettingsPropertySheet>("Drawing Settings", w.pFrame, 0, &s_settings,
                                                             10.0, 10.0, false, true, true, true, true);
         }},
        // The merge dialogs take their view only as their parent; without one they open over the
        // main window.
        {"Merge", [](const DialogWorld_t& w) { return Make<CImageSTMMergeDialog>(nullptr, w.pImage); }},
        {"Merge XYZ", [](const DialogWorld_t& w) { return Make<CDialogMergeXYZ>(nullptr, w.pImage); }},
        {"Full info", [](const DialogWorld_t& w)
         { return Make<CFullInfoHeaderPropertySheet>(w.pImage->GetHeader(), "Full Info", w.pFrame); }},
    };
    return s_arrDialogs;
}

// A bar of the acquisition face as its frame makes it, docked in the frame.
struct BarCase_t
{
    const char* pszName;
    std::function<std::unique_ptr<CZoltDialogBar>()> make;
    UINT nIDTemplate;
    std::set<UINT> setFilledFromData = {};
};

template <class T> std::unique_ptr<CZoltDialogBar> MakeBar()
{
    return std::make_unique<T>();
}

// A bar added to the program joins here with one line.
const std::vector<BarCase_t>& Bars()
{
    static const std::vector<BarCase_t> s_arrBars = {
        {"Topography", MakeBar<CTopoDlgBar>, IDD_DIALOG_TOPO},
        {"Scanning gains", MakeBar<CDialogScanningGains>, IDD_DIALOG_SCANNING_GAINS},
        {"Retrace", MakeBar<CDialogRetrace>, IDD_DIALOG_RETRACE},
        {"Scan options", MakeBar<CDialogScanOptions>, CDialogScanOptions::GetTemplateForHead()},
        {"Generic test parameters", MakeBar<CDialogGenericTestParameters>,
         IDD_DIALOG_GENERIC_TEST_PARAMETERS},
        {"Lithography", MakeBar<CDialogAcquisitionLithography>, IDD_DIALOG_ACQUISITION_LITHOGRAPHY},
        {"CAL9500", MakeBar<CDialogCAL9500>, IDD_DIALOG_CAL9500},
        // The sample sources are those the chiller offers.
        {"Minichiller", MakeBar<CDialogMinichiller>, IDD_DIALOG_MINICHILLER, {IDC_COMBO_MINICHILLER_SOURCE}},
        {"Ampliq filters", MakeBar<CDialogAmpliqHighVoltageFilters>, IDD_DIALOG_AMPLIQ_HIGH_VOLTAGE_FILTERS},
        {"Fan control", MakeBar<CDialogFanControl>, IDD_DIALOG_FAN_CONTROL},
        {"High voltage filters", MakeBar<CDialogHighVoltageFilters>, IDD_DIALOG_HIGH_VOLTAGE_FILTERS},
        {"Electrochemistry", MakeBar<CDialogElectrochemistry>, IDD_DIALOG_ELECTROCHEMISTRY},
        {"Digital gains and offsets", MakeBar<CDialogDigitalGainsAndOffsets>,
         IDD_DIALOG_DIGITAL_GAINS_AND_OFFSETS},
        {"Inputs", MakeBar<CDialogInputChannels>, IDD_DIALOG_INPUTS},
        // The channels are those acquired.
        {"Drift correction",
         MakeBar<CDialogDriftCorrectionSettings>,
         IDD_DIALOG_DRIFT_CORRECTION_SETTINGS,
         {IDC_COMBO_DRIFT_CORRECTION_REFERENCE_CHANNEL}},
    };
    return s_arrBars;
}

// What covers nothing: group boxes, which frame others, and statics with neither a text nor a
// picture (yet), empty frames among them.
bool CoversNothing(const QWidget* pWidget)
{
    if (qobject_cast<const QGroupBox*>(pWidget))
        return true;
    const auto* pLabel = qobject_cast<const QLabel*>(pWidget);
    return pLabel && pLabel->text().isEmpty() && pLabel->pixmap().isNull();
}

CString Describe(const QWidget* pWidget)
{
    CString strText;
    const CWnd* pWnd = CWnd::FromWidget(pWidget);
    CString strCaption;
    if (pWnd)
        pWnd->GetWindowText(strCaption);
    strText.Format("%s %u \"%s\"", pWidget->metaObject()->className(), pWnd ? pWnd->GetDlgCtrlID() : 0,
                   strCaption.GetString());
    return strText;
}

// The faults of a shown dialog: empty combo boxes of fixed items, and visible controls that cover
// each other (rounding of dialog units aside).
std::vector<CString> FaultsOf(CWnd* pDialog, const std::set<UINT>& setFilledFromData)
{
    std::vector<CString> arrFaults;
    std::vector<const QWidget*> arrControls;
    for (const QWidget* pChild :
         pDialog->GetWidget()->findChildren<const QWidget*>(Qt::FindDirectChildrenOnly))
    {
        if (!pChild->isVisibleTo(pDialog->GetWidget()) || pChild->isWindow())
            continue;
        if (const auto* pCombo = qobject_cast<const QComboBox*>(pChild))
        {
            const CWnd* pWnd = CWnd::FromWidget(pCombo);
            const UINT nID = pWnd ? static_cast<UINT>(pWnd->GetDlgCtrlID()) : 0;
            if (pCombo->count() == 0 && setFilledFromData.count(nID) == 0)
                arrFaults.push_back("an empty combo box: " + Describe(pCombo));
        }
        if (!CoversNothing(pChild) && pChild->width() > 0 && pChild->height() > 0)
            arrControls.push_back(pChild);
    }
    for (std::size_t i = 0; i < arrControls.size(); ++i)
        for (std::size_t j = i + 1; j < arrControls.size(); ++j)
        {
            const QRect common = arrControls[i]->geometry().intersected(arrControls[j]->geometry());
            if (common.width() > 1 && common.height() > 1)
                arrFaults.push_back("overlapping controls: " + Describe(arrControls[i]) + " and " +
                                    Describe(arrControls[j]));
        }
    return arrFaults;
}
} // namespace

class DialogChoicesTest : public GuiTest
{
protected:
    static constexpr UINT IDR_TEST_FRAME = 9502;

    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        m_pSettings = std::make_unique<CIniFile>((m_folder.Path() / "Zolt.ini").string().c_str(), "", true,
                                                 "", false, "", false);
        m_pSettings->m_bSaveOnDestroy = false;
        m_pSettings->m_bWarningsOff = true;
        SetIniFile(m_pSettings.get());
        m_pApp = std::make_unique<CChoicesTestApp>();
        ASSERT_TRUE(RegisterMenuResource(IDR_TEST_FRAME, {{"&File", 0, MF_POPUP, {{"E&xit", 1}}}}));
        m_pApp->m_pFrame = new CZoltMainFrame;
        ASSERT_TRUE(m_pApp->m_pFrame->LoadFrame(IDR_TEST_FRAME));
        ASSERT_TRUE(m_pApp->m_pFrame->CreateStatusBar(4));
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDOK; });
        m_image.SetSize(64, 64);
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 64; ++c)
                m_image.m_mxData[r][c] = std::sin(0.3 * c) + 0.1 * r;
        m_image.SetXAmplitude(CMeasure(100.0, "nm"));
        m_image.SetYAmplitude(CMeasure(100.0, "nm"));
        m_image.UpdateZAmplitude();
    }
    void TearDown() override
    {
        SetDialogTestHook({});
        if (m_pApp->m_pFrame)
            m_pApp->m_pFrame->DestroyWindow();
        PumpPendingMessages();
        m_pApp.reset();
        SetIniFile(nullptr);
        GuiTest::TearDown();
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pSettings;
    std::unique_ptr<CChoicesTestApp> m_pApp;
    CImageSTM m_image;
};

TEST_F(DialogChoicesTest, EveryDialogShowsItsChoicesAndNoControlCoversAnother)
{
    const DialogWorld_t world = {m_pApp->m_pFrame, &m_image};
    for (const DialogCase_t& dialogCase : Dialogs())
    {
        SCOPED_TRACE(dialogCase.pszName);
        std::unique_ptr<CDialog> pDialog = dialogCase.make(world);
        ASSERT_NE(pDialog, nullptr);
        bool bShown = false;
        std::vector<CString> arrFaults;
        SetDialogTestHook(
            [&](CDialog* pShown)
            {
                bShown = true;
                // A sheet is looked at page by page.
                auto* pSheet = dynamic_cast<CPropertySheet*>(pShown);
                for (int i = 0; pSheet && i < pSheet->GetPageCount(); ++i)
                    if (pSheet->SetActivePage(i))
                        for (const CString& strFault :
                             FaultsOf(pSheet->GetActivePage(), dialogCase.setFilledFromData))
                            arrFaults.push_back(strFault);
                if (!pSheet)
                    arrFaults = FaultsOf(pShown, dialogCase.setFilledFromData);
                pShown->EndDialog(IDCANCEL);
            });
        pDialog->DoModal();
        SetDialogTestHook({});
        EXPECT_TRUE(bShown);
        for (const CString& strFault : arrFaults)
            ADD_FAILURE() << strFault.GetString();
    }
}

TEST_F(DialogChoicesTest, EveryBarShowsItsChoicesAndNoControlCoversAnother)
{
    for (const BarCase_t& barCase : Bars())
    {
        SCOPED_TRACE(barCase.pszName);
        std::unique_ptr<CZoltDialogBar> pBar = barCase.make();
        ASSERT_NE(pBar, nullptr);
        ASSERT_TRUE(
            pBar->Create(m_pApp->m_pFrame, barCase.nIDTemplate, CBRS_LEFT | CBRS_FLYBY, barCase.nIDTemplate));
        pBar->InitToolTips();
        PumpPendingMessages();
        for (const CString& strFault : FaultsOf(pBar.get(), barCase.setFilledFromData))
            ADD_FAILURE() << strFault.GetString();
        pBar->DestroyWindow();
        PumpPendingMessages();
    }
}
