#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/MovieFiles.h"
#include "common/TemporaryFolder.h"
#include "data/Curve.h"
#include "data/CurveFFT.h"
#include "data/CurveFZ.h"
#include "data/CurveForceClamp.h"
#include "data/CurveHistogram.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"
#include "data/CurveProfile.h"
#include "data/CurveZV.h"
#include "data/Graph.h"
#include "data/ImageIsoSurface.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Synchronization.h"
#include "platform/win/Threads.h"

namespace
{
// Curves come with their own classes; these stand in for their kind answers and states.
class CFakeCurve : public CGraph
{
public:
    CFakeCurve(int kind, const char* state) : m_iKind(kind), m_strState(state) {}
    bool IsCurve() const override { return true; }
    bool IsCurveFZ() const override { return m_iKind == 1; }
    bool IsCurveZV() const override { return m_iKind == 2; }
    bool IsCurveIV() const override { return m_iKind == 3; }
    bool IsCurveProfile() const override { return m_iKind == 4; }
    bool IsCurveHistogram() const override { return m_iKind == 5; }
    bool IsCurveIZ() const override { return m_iKind == 6; }
    CString GetStateName() const override { return m_strState; }

private:
    int m_iKind;
    CString m_strState;
};

class CFakeSpectroscopyImaging : public CGraph
{
public:
    bool IsSpectroscopyImaging() const override { return true; }
};

std::vector<bool> KindsOf(const CGraph& graph)
{
    return {graph.IsCurve(),
            graph.IsImage(),
            graph.IsReservedKind(),
            graph.IsImageSTM(),
            graph.IsMovie(),
            graph.IsImageSTMAcquired(),
            graph.IsSpectroscopyImaging(),
            graph.IsSpectroscopyImagingAcquired(),
            graph.IsCitm(),
            graph.IsIsoSurface(),
            graph.IsLithoCurves(),
            graph.IsCurveFZ(),
            graph.IsGenericCurve(),
            graph.IsCurveHistogram(),
            graph.IsCurveIV(),
            graph.IsCurveIZ(),
            graph.IsCurveProfile(),
            graph.IsCurveZV()};
}
} // namespace

TEST(GraphTest, SerialNumbersFollowEachOtherAndCopiesTakeTheirOwn)
{
    CGraph first;
    CGraph second;
    EXPECT_EQ(second.GetSerial(), first.GetSerial() + 1);
    first.SetTitle("a.stp");
    const CGraph copy(first);
    EXPECT_EQ(copy.GetSerial(), second.GetSerial() + 1);
    EXPECT_EQ(copy.GetTitle(), "a.stp");
    CImageSTM image;
    const CImageSTM imageCopy(&image);
    EXPECT_NE(image.GetSerial(), imageCopy.GetSerial());
}

TEST(GraphTest, SerialNumbersStayUniqueAcrossThreads)
{
    constexpr int THREADS = 8;
    constexpr int GRAPHS = 500;
    struct Work_t
    {
        HANDLE hStart;
        std::vector<int> serials;
    };
    HANDLE hStart = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(hStart, nullptr);
    std::vector<Work_t> work(THREADS, Work_t{hStart, {}});
    std::vector<HANDLE> threads;
    for (Work_t& item : work)
    {
        const auto run = [](LPVOID parameter) -> DWORD
        {
            auto* pWork = static_cast<Work_t*>(parameter);
            WaitForSingleObject(pWork->hStart, 10000);
            for (int i = 0; i < GRAPHS; ++i)
            {
                const CGraph graph;
                pWork->serials.push_back(graph.GetSerial());
            }
            return 0;
        };
        HANDLE hThread = CreateThread(nullptr, 0, run, &item, 0, nullptr);
        ASSERT_NE(hThread, nullptr);
        threads.push_back(hThread);
    }
    SetEvent(hStart);
    std::set<int> all;
    for (size_t i = 0; i < threads.size(); ++i)
    {
        EXPECT_EQ(WaitForSingleObject(threads[i], 10000), WAIT_OBJECT_0);
        CloseHandle(threads[i]);
        all.insert(work[i].serials.begin(), work[i].serials.end());
    }
    CloseHandle(hStart);
    EXPECT_EQ(all.size(), static_cast<size_t>(THREADS * GRAPHS));
}

TEST(GraphTest, KindPredicatesOfTheGraphAndImageClasses)
{
    std::vector<bool> none(18, false);
    EXPECT_EQ(KindsOf(CGraph()), none);

    std::vector<bool> image = none;
    image[1] = true;
    EXPECT_EQ(KindsOf(CZoltImage()), image);
    EXPECT_EQ(KindsOf(CTypedImageSTM<short>()), image);
    EXPECT_EQ(KindsOf(CTypedImageSTM<double>()), image);

    std::vector<bool> main = image;
    main[3] = true;
    EXPECT_EQ(KindsOf(CImageSTM()), main);
}

TEST(GraphTest, RuntimeClassNamesAndFactories)
{
    const CGraph graph;
    const CZoltImage image;
    const CTypedImageSTM<short> typed;
    const CImageSTM main;
    EXPECT_STREQ(graph.GetRuntimeClassName(), "CGraph");
    EXPECT_STREQ(image.GetRuntimeClassName(), "CZoltImage");
    EXPECT_STREQ(typed.GetRuntimeClassName(), "CTypedImageSTM");
    EXPECT_STREQ(main.GetRuntimeClassName(), "CImageSTM");

    CGraph* pCreated = CImageSTM::CreateObject();
    ASSERT_NE(pCreated, nullptr);
    EXPECT_TRUE(pCreated->IsImageSTM());
    EXPECT_EQ(pCreated->GetTitle(), "");
    delete pCreated;
    pCreated = CTypedImageSTM<double>::CreateObject();
    ASSERT_NE(pCreated, nullptr);
    EXPECT_TRUE(pCreated->IsImage());
    delete pCreated;
}

TEST(GraphTest, TitleKeepingSourceClearsAStaleSourceName)
{
    CGraph graph;
    graph.SetSourceName("scan.stp");
    graph.SetTitleKeepingSource("scan.stp :Flatten");
    EXPECT_EQ(graph.GetSourceName(), "scan.stp");
    graph.SetTitleKeepingSource("Scan.stp");
    EXPECT_EQ(graph.GetSourceName(), "");
    EXPECT_EQ(graph.GetTitle(), "Scan.stp");
    graph.SetTitleKeepingSource("other");
    EXPECT_EQ(graph.GetSourceName(), "");
    EXPECT_EQ(graph.GetTitle(), "other");
}

TEST(GraphTest, AddProcessAppendsToTheTitle)
{
    CGraph graph;
    graph.SetTitle("a.stp");
    graph.AddProcess("Flatten");
    EXPECT_EQ(graph.GetTitle(), "a.stp :Flatten");
}

TEST(GraphTest, AGraphWithoutANativeFileIsNotSavedAndHarmsNoFile)
{
    const CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string kept = folder.WriteFile("kept.stp", "the previous file");
    CGraph graph;
    graph.SetTitle("plain");
    EXPECT_FALSE(CGraph::SaveNativeFileThroughTemporaryFile(&graph, kept.c_str()));
    const std::string fresh = (folder.Path() / "fresh.stp").string();
    EXPECT_FALSE(CGraph::SaveNativeFileThroughTemporaryFile(&graph, fresh.c_str()));
    EXPECT_FALSE(CGraph::SaveNativeFileThroughTemporaryFile(nullptr, fresh.c_str()));
    // Only the previous file is left, as it was.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"kept.stp"});
    std::ifstream in(kept, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "the previous file");
}

TEST(GraphTest, FileTypeFromName)
{
    const struct
    {
        const char* pszName;
        _eGraphFileType eType;
    } cases[] = {
        {"C:\\DATA\\SCAN.IV.STP", GRAPH_FILE_TYPE_CURVE_IV},
        {"A.IVORY.STP", GRAPH_FILE_TYPE_CURVE_IV},
        {"image.stp", GRAPH_FILE_TYPE_NONE},
        {"x.cit", GRAPH_FILE_TYPE_CITS},
        {"x.cim", GRAPH_FILE_TYPE_CIM},
        {"x.citm", GRAPH_FILE_TYPE_CITS},
        {"c.iz.cur", GRAPH_FILE_TYPE_CURVE_IZ},
        {"c.zv.cur", GRAPH_FILE_TYPE_CURVE_ZV},
        {"c.fz.cur", GRAPH_FILE_TYPE_CURVE_FZ},
        {"c.curve", GRAPH_FILE_TYPE_CURVE_GENERIC},
        {"c.prf.cur", GRAPH_FILE_TYPE_PROFILE},
        {"h.dst.cur", GRAPH_FILE_TYPE_HISTOGRAM},
        {"work.zolt", GRAPH_FILE_TYPE_SESSION},
        {"group.zq", GRAPH_FILE_TYPE_GROUP},
        {"group.fz.zq", GRAPH_FILE_TYPE_CURVE_FZ},
        {"", GRAPH_FILE_TYPE_NONE},
    };
    for (const auto& test : cases)
        EXPECT_EQ(CGraph::GetFileTypeFromName(test.pszName), test.eType) << test.pszName;
}

TEST(GraphTest, DefaultExtensions)
{
    const CImageSTM image;
    EXPECT_EQ(CGraph::GetDefaultExtension(&image), "stp");
    EXPECT_EQ(CGraph::GetDefaultExtension(nullptr), "");
    const CGraph graph;
    EXPECT_EQ(CGraph::GetDefaultExtension(&graph), "");
    const CZoltImage plainImage;
    EXPECT_EQ(CGraph::GetDefaultExtension(&plainImage), "");
    const CFakeSpectroscopyImaging map;
    EXPECT_EQ(CGraph::GetDefaultExtension(&map), "gsi");
    const CImageIsoSurface surface;
    EXPECT_EQ(CGraph::GetDefaultExtension(&surface), "ldos");

    const struct
    {
        int iKind;
        const char* pszState;
        const char* pszExtension;
    } curves[] = {
        {1, "Normal state", "fz.cur"},    {1, "Derivate state", "fz.cur"},
        {2, "Derivate state", "dzv.cur"}, {2, "Normal state", "zv.cur"},
        {3, "Derivate state", "div.cur"}, {3, "Derivate-Normalize state", "din.cur"},
        {3, "Logarize state", "iv.cur"},  {3, "derivate state", "iv.cur"},
        {4, "Normal state", "prf.cur"},   {5, "Normal state", "dst.cur"},
        {6, "Logarize state", "liz.cur"}, {6, "Normal state", "iz.cur"},
        {0, "Derivate state", "cur"},
    };
    for (const auto& test : curves)
    {
        const CFakeCurve curve(test.iKind, test.pszState);
        EXPECT_EQ(CGraph::GetDefaultExtension(&curve), test.pszExtension)
            << test.iKind << " " << test.pszState;
    }
}

TEST(GraphTest, CreateCopyOfAnImageIsDeepAndEqual)
{
    CImageSTM image;
    image.SetSize(2, 3);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            image.m_mxData[r][c] = r * 10 + c;
    image.SetZAmplitude(CMeasure(12.0, "nm"));
    image.UpdateLimits();
    image.SetTitle("scan.stp");
    image.SetSourceName("scan.stp");

    CGraph* pCopy = CGraph::CreateCopy(&image);
    ASSERT_NE(pCopy, nullptr);
    ASSERT_TRUE(pCopy->IsImageSTM());
    auto* pImage = static_cast<CImageSTM*>(pCopy);
    EXPECT_EQ(pImage->GetTitle(), "scan.stp");
    EXPECT_EQ(pImage->GetSourceName(), "scan.stp");
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 3);
    EXPECT_EQ(pImage->m_mxData[1][2], 12.0);
    EXPECT_EQ(pImage->GetMaximum(), 12.0);
    EXPECT_EQ(pImage->GetMinimum(), 0.0);

    pImage->m_mxData[1][2] = -1.0;
    pImage->GetHeader()->SetString("General Info", "Comments", "copy only");
    EXPECT_EQ(image.m_mxData[1][2], 12.0);
    EXPECT_FALSE(image.GetHeader()->HasKey("General Info", "Comments"));
    delete pCopy;
}

TEST(GraphTest, CreateCopyOfACurveIsOfItsOwnClass)
{
    // A spectrum that has averaged some spectra of one type.
    class CAveragedSpectrum : public CCurveFFT
    {
    public:
        explicit CAveragedSpectrum(const CCurve* pSource) : CCurveFFT(pSource)
        {
            m_iAveragedSpectra = 3;
            m_eSpectrumType = 2;
        }
    };
    CCurve generic("", "", 0);
    CCurveFZ fz("nm", "V", 0);
    fz.m_lfForceConstant = 0.25;
    CCurveHistogram histogram("nm", "events", 0);
    CCurveIV iv("V", "nA", 0);
    CCurveIZ iz("nm", "nA", 0);
    CCurveProfile profile("nm", "nm", 0);
    CCurveZV zv("V", "nm", 0);
    const CAveragedSpectrum spectrum(&generic);
    CCurveForceClamp clamp("Z", "nm", "Time", "ms", 0);
    clamp.SetSampleRate(20000.0);
    clamp.SetScale(0.5);
    const struct
    {
        CCurve* pCurve;
        const char* className;
    } cases[] = {
        {&generic, "CCurve"},
        {&fz, "CCurveFZ"},
        {&histogram, "CCurveHistogram"},
        {&iv, "CCurveIV"},
        {&iz, "CCurveIZ"},
        {&profile, "CCurveProfile"},
        {&zv, "CCurveZV"},
        {&clamp, "CCurveForceClamp"},
    };
    for (const auto& test : cases)
    {
        test.pCurve->SetSize(1, 2, true);
        test.pCurve->SetPoint(0, 1, 4.0, 5.0);
        test.pCurve->SetTitle("curve.cur");
        test.pCurve->SetSourceName("source.cur");
        std::unique_ptr<CGraph> pCopy(CGraph::CreateCopy(test.pCurve));
        ASSERT_NE(pCopy, nullptr) << test.className;
        EXPECT_STREQ(pCopy->GetRuntimeClassName(), test.className);
        auto* pCurve = dynamic_cast<CCurve*>(pCopy.get());
        ASSERT_NE(pCurve, nullptr) << test.className;
        EXPECT_EQ(pCurve->GetTitle(), "curve.cur") << test.className;
        EXPECT_EQ(pCurve->GetSourceName(), "source.cur") << test.className;
        EXPECT_EQ(pCurve->GetPoint(0, 1), CRealPoint(4.0, 5.0)) << test.className;
        test.pCurve->SetPoint(0, 1, -1.0, -1.0);
        EXPECT_EQ(pCurve->GetPoint(0, 1), CRealPoint(4.0, 5.0)) << test.className;
    }
    std::unique_ptr<CGraph> pFz(CGraph::CreateCopy(&fz));
    EXPECT_EQ(static_cast<CCurveFZ*>(pFz.get())->m_lfForceConstant, 0.25);
    std::unique_ptr<CGraph> pClamp(CGraph::CreateCopy(&clamp));
    EXPECT_EQ(static_cast<CCurveForceClamp*>(pClamp.get())->GetSampleRate(), 20000.0);
    EXPECT_EQ(static_cast<CCurveForceClamp*>(pClamp.get())->GetScale(), 0.5);
    // A spectrum is copied as a spectrum of its own type and count.
    std::unique_ptr<CGraph> pSpectrum(CGraph::CreateCopy(&spectrum));
    ASSERT_NE(pSpectrum, nullptr);
    EXPECT_STREQ(pSpectrum->GetRuntimeClassName(), "CCurveFFT");
    auto* pFFT = dynamic_cast<CCurveFFT*>(pSpectrum.get());
    ASSERT_NE(pFFT, nullptr);
    EXPECT_EQ(pFFT->GetAveragedSpectra(), 3);
    EXPECT_EQ(pFFT->GetSpectrumType(), 2);
}

TEST(GraphTest, CreateCopyRefusesNullAndKindsWithoutACopy)
{
    EXPECT_EQ(CGraph::CreateCopy(nullptr), nullptr);
    const CGraph graph;
    EXPECT_EQ(CGraph::CreateCopy(&graph), nullptr);
    // Like the image being acquired: an image of counts has no copy of its own.
    const CTypedImageSTM<short> counts;
    EXPECT_EQ(CGraph::CreateCopy(&counts), nullptr);
}

TEST(GraphTest, AMovieCopiesAsTheImageOfTheFrameItShowsUnderItsTitle)
{
    const CTemporaryFolder folder;
    MovieFile_t file = SampledMovie(3, 2, 3, [](int f, int r, int c) { return 10.0 * f + 3 * r + c; });
    const std::unique_ptr<CImageMovie> pMovie =
        ReadMovieFile(folder.WriteFile("movie.mpp", MovieBytes(file)));
    ASSERT_NE(pMovie, nullptr);
    pMovie->SetTitle("growth.mpp");
    pMovie->SetCurrentFrame(2, FALSE);
    const std::unique_ptr<CGraph> pCopy(CGraph::CreateCopy(pMovie.get()));
    const auto* pImage = dynamic_cast<const CImageSTM*>(pCopy.get());
    ASSERT_NE(pImage, nullptr);
    EXPECT_FALSE(pImage->IsMovie());
    EXPECT_EQ(pImage->GetTitle(), CString("growth.mpp"));
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 3);
    EXPECT_DOUBLE_EQ(pImage->GetMinimum(), 20.0);
    EXPECT_DOUBLE_EQ(pImage->GetMaximum(), 25.0);
}

TEST(GraphTest, AnIsoSurfaceCopiesWithItsTitleAndSourceButNoHandle)
{
    CImageIsoSurface surface;
    surface.SetTitle("volume (1nm x 1nm)");
    surface.SetSourceName("volume.gsi");
    // The handle a preview lent it, never drawn through here.
    int lent = 0;
    surface.m_hDrawDib = reinterpret_cast<HDRAWDIB>(&lent);
    surface.m_bRedraw = FALSE;
    const std::unique_ptr<CGraph> pCopy(CGraph::CreateCopy(&surface));
    ASSERT_NE(pCopy, nullptr);
    ASSERT_TRUE(pCopy->IsIsoSurface());
    EXPECT_EQ(pCopy->GetTitle(), "volume (1nm x 1nm)");
    EXPECT_EQ(pCopy->GetSourceName(), "volume.gsi");
    const auto* pSurface = static_cast<const CImageIsoSurface*>(pCopy.get());
    EXPECT_EQ(pSurface->m_hDrawDib, nullptr);
    EXPECT_TRUE(pSurface->m_bRedraw);
}

TEST(GraphTest, ClipboardBlockIs536Bytes)
{
    EXPECT_EQ(sizeof(_sClipboardGraph_t), 536u);
    EXPECT_EQ(offsetof(_sClipboardGraph_t, szMoviePath), 260u);
    EXPECT_EQ(offsetof(_sClipboardGraph_t, ullDataLength), 520u);
    EXPECT_EQ(offsetof(_sClipboardGraph_t, bMovie), 528u);
    EXPECT_EQ(offsetof(_sClipboardGraph_t, bDataIncluded), 529u);
}
