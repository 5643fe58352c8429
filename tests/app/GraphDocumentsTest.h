#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/MainFrame.h"
#include "app/ZoltApp.h"
#include "common/GuiTest.h"
#include "common/MessageBoxRecorder.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/CurveFZ.h"
#include "data/CurveIV.h"
#include "data/ImageSTM.h"
#include "foundation/DateTime.h"
#include "foundation/Measure.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Array.h"
#include "platform/win/Rect.h"
#include "platform/win/Registry.h"
#include "resources/Resource.h"
#include "shell/ZoltMultiDocTemplate.h"
#include "view/ImageFrame.h"
#include "view/STMDoc.h"
#include "view/STMView.h"

// A started program with its image and curve templates; the documents
// each test opens hold the graphs it makes.
class GraphDocumentsTest : public GuiTest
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
        m_pApp->SetStartupOptions(TestStartupOptions(m_folder.Path(), "GraphDocuments"));
        ASSERT_TRUE(m_pApp->InitInstance());
        PumpPendingMessages();
        // The program makes the curve templates itself; a stand-in only where it made none.
        if (!m_pApp->m_pDocTemplateCurveFZ)
            m_pApp->m_pDocTemplateCurveFZ = NewTemplate(IDR_CURVE_FZ);
        if (!m_pApp->m_pDocTemplateCurveIV)
            m_pApp->m_pDocTemplateCurveIV = NewTemplate(IDR_CURVE_IV);
        m_arrBoxes.clear();
    }
    void TearDown() override
    {
        if (m_pApp)
        {
            m_pApp->ExitInstance();
            m_pApp.reset();
        }
        PumpPendingMessages();
        SetRegistryStorePath("");
        GuiTest::TearDown();
    }

    static CZoltMultiDocTemplate* NewTemplate(UINT nIDResource)
    {
        return new CZoltMultiDocTemplate(nIDResource, RUNTIME_CLASS(CSTMDoc), RUNTIME_CLASS(CImageFrame),
                                         RUNTIME_CLASS(CSTMView));
    }
    // An image of the size, taken at hh:mm, of values from low to high (nm), in a document.
    CImageSTM* OpenImage(int side, int minute, double low = 0, double high = 1, bool bRelative = false)
    {
        auto* pImage = new CImageSTM;
        pImage->SetSize(side, side);
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c)
                pImage->m_mxData[r][c] = low + (high - low) * (r * side + c) / std::max(1, side * side - 1);
        pImage->UpdateLimits();
        pImage->SetZAmplitude(CMeasure(high - low, "nm"));
        pImage->SetRelativeZValue(bRelative);
        SYSTEMTIME time{};
        time.wYear = 2024;
        time.wMonth = 3;
        time.wDay = 1;
        time.wHour = 10;
        time.wMinute = static_cast<WORD>(minute);
        pImage->SetAcquisitionTime(CDateTime(time));
        EXPECT_NE(m_pApp->OpenGraphInNewDocument(pImage, false), nullptr);
        return pImage;
    }
    template <class Curve> Curve* OpenCurve(const char* xUnit, const char* yUnit)
    {
        auto* pCurve = new Curve(xUnit, yUnit, 0);
        EXPECT_NE(m_pApp->OpenGraphInNewDocument(pCurve, false), nullptr);
        return pCurve;
    }

    // A new data window's view is a square half as high as the main frame's client area.
    void ExpectSquareHalfTheFrame(CWnd* pView) const
    {
        CRect rcMain;
        m_pApp->GetMainFrame()->GetClientRect(&rcMain);
        CRect rcView;
        pView->GetClientRect(&rcView);
        EXPECT_EQ(rcView.Width(), rcView.Height());
        EXPECT_NEAR(rcView.Height(), rcMain.Height() / 2, 2);
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CZoltApp> m_pApp;
    std::vector<CString> m_arrBoxes;
};

// The graphs of a list the test takes over.
inline std::vector<const CGraph*> Graphs(CArray<CGraph*>* pList)
{
    std::unique_ptr<CArray<CGraph*>> pOwned(pList);
    std::vector<const CGraph*> graphs;
    if (pOwned)
        for (int i = 0; i < pOwned->GetSize(); ++i)
            graphs.push_back(pOwned->GetAt(i));
    return graphs;
}

using ExpectedGraphs = std::vector<const CGraph*>;