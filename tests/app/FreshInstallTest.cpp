#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/ZoltApp.h"
#include "common/GuiTest.h"
#include "common/MessageBoxRecorder.h"
#include "common/MovieFiles.h"
#include "common/SpectroscopyDataSets.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "console/MainDAFrame.h"
#include "data/Curve.h"
#include "data/CurveFZ.h"
#include "data/CurveIV.h"
#include "data/CurveZV.h"
#include "data/ImageSTM.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "foundation/IniFile.h"
#include "foundation/Measure.h"
#include "litho/MainLithoFrame.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/View.h"
#include "platform/win/Array.h"
#include "platform/win/Registry.h"
#include "resources/Resource.h"
#include "view/STMDoc.h"

namespace
{
namespace fs = std::filesystem;

// Every settings read warns as a worker's would, whatever the thread and the face, so that a key
// the shipped defaults lack shows wherever it is read.
IniWarningState_t EveryReadWarns()
{
    return IniWarningState_t{};
}

// The program in a program folder holding nothing but the shipped defaults, its boxes kept.
class FreshInstallTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        CopyShippedIni(m_folder.Path());
        SetRegistryStorePath((m_folder.Path() / "registry.ini").string().c_str());
        RecordMessageBoxes(&m_arrBoxes);
        m_pApp = std::make_unique<CZoltApp>();
        SetIniWarningStateSource(&EveryReadWarns);
        m_pApp->SetStartupOptions(TestStartupOptions(m_folder.Path(), "FreshInstall"));
        ASSERT_TRUE(m_pApp->InitInstance());
        if (CMainDAFrame* pFrame = m_pApp->GetMainDAFrame())
            pFrame->m_strMachineLockPath = (m_folder.Path() / "acquisition.lock").string().c_str();
        PumpPendingMessages();
    }
    void TearDown() override
    {
        if (m_pApp)
        {
            PumpPendingMessages();
            m_pApp->ExitInstance();
            m_pApp.reset();
        }
        PumpPendingMessages();
        SetRegistryStorePath("");
        CIniFile::SetIniFolder("");
        GuiTest::TearDown();
    }

    // The graph in a window of its own, drawn once.
    void Show(CGraph* pGraph)
    {
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pGraph, false);
        ASSERT_NE(pDoc, nullptr);
        Draw(pDoc);
    }
    void Draw(CDocument* pDoc)
    {
        if (CView* pView = pDoc->GetFirstView())
        {
            pView->Invalidate(FALSE);
            pView->UpdateWindow();
        }
        PumpPendingMessages();
    }
    // The reports of missing settings since the last call, each once.
    std::string NewCorruptions()
    {
        std::string reports;
        for (size_t i = m_iBoxesSeen; i < m_arrBoxes.size(); ++i)
        {
            const CString& text = m_arrBoxes[i];
            if (text.Find(" corrupted\n") < 0)
                continue;
            const std::string report = std::string(text.GetString()) + "\n";
            if (reports.find(report) == std::string::npos)
                reports += report;
        }
        m_iBoxesSeen = m_arrBoxes.size();
        return reports;
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CZoltApp> m_pApp;
    std::vector<CString> m_arrBoxes;
    size_t m_iBoxesSeen = 0;
};

template <class Curve> Curve* Parabola(const char* xUnit, const char* yUnit)
{
    auto* pCurve = new Curve(xUnit, yUnit, 0);
    pCurve->SetSize(1, 11, true);
    for (int j = 0; j < 11; ++j)
        pCurve->SetPoint(0, j, j, j * j);
    pCurve->UpdateLimits(false);
    return pCurve;
}

CImageSTM* Ramp(int side)
{
    auto* pImage = new CImageSTM;
    pImage->SetSize(side, side);
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            pImage->m_mxData[r][c] = r + c;
    pImage->UpdateLimits();
    pImage->SetZAmplitude(CMeasure(1, "nm"));
    return pImage;
}

} // namespace

TEST_F(FreshInstallTest, EveryWindowOfAFreshInstallFindsItsSettingsInTheShippedDefaults)
{
    EXPECT_EQ(NewCorruptions(), "") << "at start";

    Show(Ramp(16));
    Show(Parabola<CCurve>("nm", "nA"));
    Show(Parabola<CCurveFZ>("nm", "nA"));
    Show(Parabola<CCurveIV>("V", "nA"));
    Show(Parabola<CCurveZV>("V", "nm"));
    EXPECT_EQ(NewCorruptions(), "") << "images and curves";

    MovieFile_t movie;
    movie.iRows = 4;
    movie.iColumns = 4;
    for (int f = 0; f < 3; ++f)
        movie.frames.push_back(CountingFrame(4, 4, 10.0 * f));
    const std::string moviePath = m_folder.WriteFile("movie.mpp", MovieBytes(movie));
    CDocument* pMovie = m_pApp->OpenDocumentFile(moviePath.c_str());
    ASSERT_NE(pMovie, nullptr);
    Draw(pMovie);
    EXPECT_EQ(NewCorruptions(), "") << "movie";

    Show(MakeDataSet(
             3, 3, 4, [](int c, int r, int k) { return c + r + k; }, [](int k) { return 0.5 * k; })
             .release());
    EXPECT_EQ(NewCorruptions(), "") << "CITS";

    // A group of saved images, where the program makes group windows.
    CArray<CString> files;
    for (const char* pszName : {"a.stp", "b.stp"})
    {
        std::unique_ptr<CImageSTM> pImage(Ramp(8));
        const std::string path = (m_folder.Path() / pszName).string();
        ASSERT_TRUE(pImage->SaveToFile(path.c_str())) << pszName;
        files.Add(path.c_str());
    }
    m_pApp->OpenFilesAsGraphGroup(&files);
    PumpPendingMessages();
    EXPECT_EQ(NewCorruptions(), "") << "graph group";

    m_pApp->OpenBrowser();
    PumpPendingMessages();
    EXPECT_NE(m_pApp->GetBrowserFrame(), nullptr);
    EXPECT_EQ(NewCorruptions(), "") << "browser";

    CMainFrame* pMainFrame = m_pApp->GetMainFrame();
    pMainFrame->SendMessage(WM_COMMAND, ID_LITHOGRAPHY, 0);
    PumpPendingMessages();
    EXPECT_TRUE(m_pApp->IsLithographyMode());
    EXPECT_EQ(NewCorruptions(), "") << "lithography";

    m_pApp->GetMainLithoFrame()->SendMessage(WM_COMMAND, ID_DATA_ADQUISITION, 0);
    PumpPendingMessages();
    EXPECT_TRUE(m_pApp->IsAcquisitionMode());
    m_pApp->GetMainDAFrame()->SendMessage(WM_COMMAND, ID_ACQUISITION_START, 0);
    PumpPendingMessages();
    ASSERT_NE(GetDsp(), nullptr);
    EXPECT_EQ(GetDsp()->GetModelName(), "Simulation");
    EXPECT_EQ(NewCorruptions(), "") << "acquisition";

    m_pApp->ExitInstance();
    m_pApp.reset();
    PumpPendingMessages();
    EXPECT_EQ(NewCorruptions(), "") << "at exit";
}
