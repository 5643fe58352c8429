#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GraphDocumentsTest.h"
#include "data/GraphicLayer.h"
#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "foundation/ImageHeader.h"
#include "foundation/ZoltStream.h"
#include "view/STMDoc.h"
#include "view/STMView.h"

namespace
{
constexpr const char* LAYERS = "Graphic Layers";
constexpr const char* MISCELLANEOUS = "Miscellaneous";

class STMDocSaveTest : public GraphDocumentsTest
{
protected:
    CSTMView* OpenScan()
    {
        auto* pImage = new CImageSTM;
        pImage->SetSize(4, 4);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                pImage->m_mxData[r][c] = r + 0.1 * c;
        pImage->SetZAmplitude(CMeasure(1.0, "nm"));
        pImage->UpdateZAmplitude();
        pImage->SetTitle("scan");
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pImage, false);
        PumpPendingMessages();
        return pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
    }
    std::unique_ptr<CImageSTM> ReadBack(const std::filesystem::path& path)
    {
        CZoltStream stream;
        if (!stream.Open(path.string().c_str()))
            return nullptr;
        CString line;
        stream.ReadString(line);
        stream.ReadString(line);
        return std::unique_ptr<CImageSTM>(m_reader.ReadNativeImage(&stream));
    }
    std::filesystem::path PathOf(const char* name) const { return m_folder.Path() / name; }

    CGraphReader m_reader;
};
} // namespace

TEST_F(STMDocSaveTest, TheViewsLayersAreWrittenByTheirPlacesNullsIncluded)
{
    CSTMView* pView = OpenScan();
    ASSERT_NE(pView, nullptr);
    CSTMDoc* pDoc = pView->GetSTMDocument();
    ASSERT_EQ(pView->GetLayerCount(), 3);
    // [base image, none, contours]: the place of the scale bar stays empty.
    std::unique_ptr<CGraphicLayer> pScaleBar(pView->m_arrLayers[1]);
    pView->m_arrLayers[1] = nullptr;
    pDoc->SetModifiedFlag(TRUE);
    const std::filesystem::path path = PathOf("layers.stp");
    ASSERT_TRUE(pDoc->SaveToFile(path.string().c_str()));
    pView->m_arrLayers[1] = pScaleBar.release();
    EXPECT_FALSE(pDoc->CDocument::IsModified());

    const std::unique_ptr<CImageSTM> pSaved = ReadBack(path);
    ASSERT_NE(pSaved, nullptr);
    CImageHeader* pHeader = pSaved->GetHeader();
    EXPECT_EQ(pHeader->GetNumber(LAYERS, "Number of Layers"), 3.0);
    EXPECT_NE(pHeader->GetString(LAYERS, "Layer 0").Find("Base Image"), -1);
    EXPECT_FALSE(pHeader->HasKey(LAYERS, "Layer 1"));
    EXPECT_NE(pHeader->GetString(LAYERS, "Layer 2").Find("Contours"), -1);
    // Without the view settings.
    EXPECT_FALSE(pHeader->HasKey(MISCELLANEOUS, "View type"));
    EXPECT_EQ(pSaved->m_mxData[3][2], 3.2);
}

TEST_F(STMDocSaveTest, WithTheViewTheValuesAreFloatsUnlessDoublesAreKept)
{
    CSTMView* pView = OpenScan();
    ASSERT_NE(pView, nullptr);
    CSTMDoc* pDoc = pView->GetSTMDocument();
    pView->SetViewType(1, false);
    for (const bool bDouble : {false, true})
    {
        SCOPED_TRACE(bDouble);
        const std::filesystem::path path = PathOf(bDouble ? "double.stp" : "float.stp");
        ASSERT_TRUE(pDoc->SaveToFileWithView(path.string().c_str(), bDouble));
        const std::unique_ptr<CImageSTM> pSaved = ReadBack(path);
        ASSERT_NE(pSaved, nullptr);
        EXPECT_EQ(pSaved->GetHeader()->GetString("General Info", "Image Data Type"),
                  bDouble ? "double" : "float");
        EXPECT_EQ(pSaved->GetHeader()->GetString(MISCELLANEOUS, "View type"), "3d");
        EXPECT_EQ(pSaved->GetHeader()->GetNumber(LAYERS, "Number of Layers"), 3.0);
        EXPECT_EQ(pSaved->m_mxData[3][2], bDouble ? 3.2 : static_cast<double>(3.2f));
    }
}

TEST_F(STMDocSaveTest, AFailedSaveLeavesTheDocumentModified)
{
    CSTMView* pView = OpenScan();
    ASSERT_NE(pView, nullptr);
    CSTMDoc* pDoc = pView->GetSTMDocument();
    pDoc->SetModifiedFlag(TRUE);
    EXPECT_FALSE(pDoc->SaveToFile(PathOf("no such folder/x.stp").string().c_str()));
    EXPECT_FALSE(pDoc->SaveToFileWithView(PathOf("no such folder/y.stp").string().c_str(), true));
    EXPECT_TRUE(pDoc->CDocument::IsModified());
    EXPECT_FALSE(std::filesystem::exists(PathOf("no such folder")));
}

TEST_F(STMDocSaveTest, ViewSettingsReachTheViewAndASessionKeepsTheDocumentTitle)
{
    CSTMView* pView = OpenScan();
    ASSERT_NE(pView, nullptr);
    CSTMDoc* pDoc = pView->GetSTMDocument();
    CImageSTM* pImage = pView->GetImage();
    ASSERT_NE(pImage, nullptr);
    pDoc->SetTitle("window of the scan");

    // Outside a session no title goes into the header.
    pImage->WriteViewSettings();
    EXPECT_FALSE(pImage->GetHeader()->HasKey(MISCELLANEOUS, "Document title"));
    m_pApp->SetSavingSession(true);
    pImage->WriteViewSettings();
    m_pApp->SetSavingSession(false);
    EXPECT_EQ(pImage->GetHeader()->GetString(MISCELLANEOUS, "Document title"), "window of the scan");

    // Reading applies the view type to the view without writing the header again, and the title only
    // while a session loads.
    pImage->GetHeader()->SetString(MISCELLANEOUS, "View type", "3D");
    pImage->ReadViewSettings(pView);
    EXPECT_EQ(pView->GetViewType(), 1);
    EXPECT_EQ(pImage->GetViewType(), 1);
    EXPECT_EQ(pImage->GetHeader()->GetString(MISCELLANEOUS, "View type"), "3D");
    EXPECT_EQ(pImage->GetTitle(), "scan");
    m_pApp->SetLoadingSession(true);
    pImage->GetHeader()->SetString(MISCELLANEOUS, "View type", "2d");
    pImage->ReadViewSettings(pView);
    m_pApp->SetLoadingSession(false);
    EXPECT_EQ(pView->GetViewType(), 0);
    EXPECT_EQ(pImage->GetTitle(), "window of the scan");
    // An empty title leaves the image's.
    pImage->GetHeader()->SetString(MISCELLANEOUS, "Document title", "");
    m_pApp->SetLoadingSession(true);
    pImage->ReadViewSettings(pView);
    m_pApp->SetLoadingSession(false);
    EXPECT_EQ(pImage->GetTitle(), "window of the scan");
}
