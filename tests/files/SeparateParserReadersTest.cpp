#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/AllocationWatch.h"
#include "common/LogLines.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Curve.h"
#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "files/ChannelXmlParser.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/NanonisGridParser.h"
#include "files/NanonisSpectroscopyParser.h"
#include "files/NanoscopeParser.h"
#include "files/NanosurfParser.h"
#include "files/NetCdfParser.h"
#include "files/OmicronParametersParser.h"
#include "files/ParserRegistration.h"
#include "files/RhkStimageParser.h"
#include "files/ScanXmlParser.h"
#include "files/SisParser.h"
#include "foundation/ZoltStream.h"
#include "platform/kits/XmlDocument.h"

using namespace foreign_bytes;

namespace
{
// Item outcomes of a script.
constexpr int NONE = 0;
constexpr int GRAPH = 1;
constexpr int EMPTY_IMAGE = 2;

// What every scripted parser does and what it was asked, for one read.
struct Script
{
    bool bParse = true;
    std::vector<int> items;
    std::vector<std::string> calls;
};

Script g_script;

const char* const PARSER_TITLE = "titled by the parser";

CGraph* NewGraph()
{
    auto* pGraph = new CGraph;
    pGraph->m_strTitle = PARSER_TITLE;
    return pGraph;
}

CImageSTM* NewImage(int size)
{
    auto* pImage = new CImageSTM;
    if (size > 0)
    {
        pImage->SetSize(size, size);
        pImage->ZeroData();
    }
    return pImage;
}

int Item(int i)
{
    return i >= 0 && i < static_cast<int>(g_script.items.size()) ? g_script.items[static_cast<std::size_t>(i)]
                                                                 : NONE;
}

int ItemCount()
{
    return static_cast<int>(g_script.items.size());
}

void Call(const std::string& call)
{
    g_script.calls.push_back(call);
}

class CScriptedNanosurf : public CNanosurfParser
{
public:
    bool Parse(CCommonStreamInterface*, int) override { return g_script.bParse; }
    int GetDataSetCount() const override { return ItemCount(); }
    std::vector<CString> GetDataSetNames() const override
    {
        std::vector<CString> names;
        for (int i = 0; i < ItemCount(); ++i)
            names.push_back(CString(std::to_string(i).c_str()));
        return names;
    }
    LONGLONG GetDataOffset() const override { return 4; }
    CGraph* BuildDataSet(CCommonStreamInterface* pStream, const CString& name) override
    {
        Call("build " + std::string(name.GetString()) + " at " + std::to_string(pStream->GetPosition()));
        return Item(std::atoi(name.GetString())) ? NewGraph() : nullptr;
    }
};

class CScriptedNetCdf : public CNetCdfParser
{
public:
    bool ReadHeader(CCommonStreamInterface*) override { return g_script.bParse; }
    bool FillImage(CCommonStreamInterface*, CImageSTM* pImage) override
    {
        Call("fill");
        pImage->SetSize(2, 2);
        return Item(0) == GRAPH;
    }
};

class CScriptedSis : public CSisParser
{
public:
    int CountSisImages(CCommonStreamInterface*) override { return ItemCount(); }
    CImageSTM* BuildSisTemplate(CCommonStreamInterface*, int nParameters) override
    {
        Call("template " + std::to_string(nParameters));
        return g_script.bParse ? NewImage(2) : nullptr;
    }
    int ReadSisBlockHeader(CCommonStreamInterface*) override { return ItemCount(); }
    bool ReadSisImage(CCommonStreamInterface* pStream, CImageSTM*) override
    {
        Call("image");
        pStream->Seek(1, 1);
        return Item(m_nRead++) == GRAPH;
    }

private:
    int m_nRead = 0;
};

class CScriptedRhk : public CRhkStimageParser
{
public:
    int CountRhkPages(CCommonStreamInterface*) override { return ItemCount(); }
    CGraph* BuildRhkImagePage(CCommonStreamInterface*, int iPage, LONGLONG llOffset,
                              CGraphReaderContext*) override
    {
        Call("image page " + std::to_string(iPage) + " at " + std::to_string(llOffset));
        return Item(iPage) ? NewGraph() : nullptr;
    }
    CGraph* BuildRhkCurvePage(CCommonStreamInterface*, int iPage, LONGLONG llOffset) override
    {
        Call("curve page " + std::to_string(iPage) + " at " + std::to_string(llOffset));
        return Item(iPage) ? NewGraph() : nullptr;
    }
    CGraph* BuildRhkTextFile(CCommonStreamInterface*) override
    {
        Call("iv");
        return Item(0) ? new CCurve("V", "nA", 0) : nullptr;
    }
};

class CScriptedNanonisSpectroscopy : public CNanonisSpectroscopyParser
{
public:
    int CountNanonisCurves(CCommonStreamInterface*) override { return ItemCount(); }
    bool ReadNanonisSpectroscopyHeader(CCommonStreamInterface* pStream) override
    {
        pStream->Seek(12, 0);
        return g_script.bParse;
    }
    CGraph* BuildNanonisCurve(int iItem, CCommonStreamInterface* pStream) override
    {
        Call("curve " + std::to_string(iItem) + " at " + std::to_string(pStream->GetPosition()));
        pStream->Seek(5, 1);
        return Item(iItem) ? NewGraph() : nullptr;
    }
};

class CScriptedNanonisGrid : public CNanonisGridParser
{
public:
    int CountNanonisGridItems(CCommonStreamInterface*) override { return ItemCount(); }
    bool ReadNanonisGridHeader(CCommonStreamInterface* pStream) override
    {
        pStream->Seek(10, 0);
        return g_script.bParse;
    }
    CGraph* BuildNanonisGridItem(int iItem, CCommonStreamInterface* pStream, int nItems) override
    {
        Call("item " + std::to_string(iItem) + " of " + std::to_string(nItems) + " at " +
             std::to_string(pStream->GetPosition()));
        pStream->Seek(3, 1);
        return Item(iItem) ? NewGraph() : nullptr;
    }
};

class CScriptedNanoscope : public CNanoscopeParser
{
public:
    int CountNanoscopeGraphs(CCommonStreamInterface*) override { return ItemCount(); }
    // The section walk has its own test.
    void AddHeaderLine(const CString&) override {}
    int GetSectionCount() const override { return 0; }
    CString GetSectionTitle(int) const override { return CString(); }
    CString GetSectionString(int, const CString&) const override { return CString(); }
    CImageSTM* ReadNanoscopeImage(CCommonStreamInterface*, const CString&, int, const CString&) override
    {
        return nullptr;
    }
    CCurve* ReadNanoscopeCurves(CCommonStreamInterface*, const CString&, int, const CString&) override
    {
        return nullptr;
    }
    CImageSpectroscopyImaging* ReadNanoscopeForceVolume(CCommonStreamInterface*, const CString&, int,
                                                        const CString&, int) override
    {
        return nullptr;
    }
    int CountBinaryImages(CCommonStreamInterface*) override { return ItemCount(); }
    CImageSTM* BuildDataFileImage(CCommonStreamInterface*) override
    {
        Call("data file");
        return Item(0) ? NewImage(2) : nullptr;
    }
};

// Documents of an area are the scan parser's, documents of an axis the channel parser's.
class CScriptedScanXml : public CScanXmlParser
{
public:
    int CountScanXmlGraphs(const CXmlDocument& document) override
    {
        return GetXmlScanContents(document).Select("./area").empty() ? 0 : ItemCount();
    }
    CString GetScanXmlDirectionName(const CXmlNode& direction) override
    {
        return direction.GetAttribute("name");
    }
    CGraph* BuildScanXmlGraph(const CXmlDocument&, const CXmlNode& channel, const CString& direction,
                              CGraphReaderContext* pContext) override
    {
        Call("scan " + std::string(direction.GetString()) + " " + std::string(channel.GetAttribute("name")) +
             (pContext ? "" : " without context"));
        return Item(m_nBuilt++) ? NewGraph() : nullptr;
    }

private:
    int m_nBuilt = 0;
};

class CScriptedChannelXml : public CChannelXmlParser
{
public:
    int CountChannelXmlGraphs(const CXmlDocument& document) override
    {
        return GetXmlScanContents(document).Select("./axis").empty() ? 0 : ItemCount();
    }
    CString GetChannelXmlItemName(const CXmlNode& item) override { return item.GetAttribute("name"); }
    CGraph* BuildChannelXmlGraph(const CXmlDocument&, const CXmlNode&, const CString& item,
                                 CGraphReaderContext*) override
    {
        Call("channel " + std::string(item.GetString()));
        return Item(m_nBuilt++) ? NewGraph() : nullptr;
    }

private:
    int m_nBuilt = 0;
};

// Items: GRAPH an image, NONE nothing, EMPTY_IMAGE a 0 x 0 image, or a status (141, 654).
class CScriptedOmicron : public COmicronParametersParser
{
public:
    int CountOmicronParameterItems(CCommonStreamInterface*) override
    {
        return g_script.bParse ? ItemCount() : -1;
    }
    CImageSTM* BuildOmicronItem(int iItem, int* pStatus) override
    {
        Call("item " + std::to_string(iItem));
        return Build(iItem, pStatus);
    }
    CGraph* BuildOmicronPointSpectroscopy(int iItem, const CImageSTM* pCompanion) override
    {
        Call("point spectroscopy " + std::to_string(iItem) + (pCompanion ? " beside the topography" : ""));
        return iItem % 2 == 0 ? NewGraph() : nullptr;
    }
    CGraph* BuildOmicronSpectroscopy(int iItem) override
    {
        Call("spectroscopy " + std::to_string(iItem));
        return NewGraph();
    }
    CGraph* ConvertOmicronGrid(int iItem, const CImageSTM* pBuilt) override
    {
        Call("grid " + std::to_string(iItem) + (pBuilt ? " from the item" : ""));
        return NewGraph();
    }
    CImageSTM* BuildMparItem(int iItem, bool bMpar, int* pStatus) override
    {
        Call(std::string(bMpar ? "mpar " : "mppc ") + std::to_string(iItem));
        return Build(iItem, pStatus);
    }
    CGraph* ConvertMparGrid(int iItem, int iVariant) override
    {
        Call("grid " + std::to_string(iItem) + " variant " + std::to_string(iVariant));
        return NewGraph();
    }

private:
    static CImageSTM* Build(int iItem, int* pStatus)
    {
        if (iItem == TOPOGRAPHY_ITEM)
            return NewImage(2);
        const int item = Item(iItem);
        *pStatus = item > EMPTY_IMAGE ? item : 0;
        return item == NONE ? nullptr : NewImage(item == EMPTY_IMAGE ? 0 : 2);
    }
};

template <class TParser, class TScripted> std::unique_ptr<TParser> Make()
{
    return std::make_unique<TScripted>();
}

template <class TParser, class TScripted> void Register()
{
    CParserRegistration<TParser>::SetMaker(&Make<TParser, TScripted>);
}

template <class TParser> void Unregister()
{
    CParserRegistration<TParser>::SetMaker(nullptr);
}

void RegisterAll(bool bRegister)
{
    if (bRegister)
    {
        Register<CNanosurfParser, CScriptedNanosurf>();
        Register<CNetCdfParser, CScriptedNetCdf>();
        Register<CSisParser, CScriptedSis>();
        Register<CRhkStimageParser, CScriptedRhk>();
        Register<CNanonisSpectroscopyParser, CScriptedNanonisSpectroscopy>();
        Register<CNanonisGridParser, CScriptedNanonisGrid>();
        Register<CNanoscopeParser, CScriptedNanoscope>();
        Register<CScanXmlParser, CScriptedScanXml>();
        Register<CChannelXmlParser, CScriptedChannelXml>();
        Register<COmicronParametersParser, CScriptedOmicron>();
        return;
    }
    Unregister<CNanosurfParser>();
    Unregister<CNetCdfParser>();
    Unregister<CSisParser>();
    Unregister<CRhkStimageParser>();
    Unregister<CNanonisSpectroscopyParser>();
    Unregister<CNanonisGridParser>();
    Unregister<CNanoscopeParser>();
    Unregister<CScanXmlParser>();
    Unregister<CChannelXmlParser>();
    Unregister<COmicronParametersParser>();
}

// A SIS file: its text, the end byte 26, the block table (value kind 7, one block) and data.
std::string SisFile()
{
    return "SIS&STB text" + std::string("\x1A") + "ab" + Le32(99) + "cdef" + Le16(7) + Le16(1) +
           std::string(16, '\0');
}

// One RHK STiMage page: the header fields from byte 32, the data size d, then d bytes.
std::string RhkPage(const std::string& kind, int dataSize)
{
    std::string page = "STiMage 3.1";
    page.resize(32, ' ');
    page += kind + " 9 9 " + std::to_string(dataSize) + " ";
    page.resize(512, ' ');
    return page + std::string(static_cast<std::size_t>(std::max(dataSize, 0)), 'd');
}

// The directions of the contents' direction list, each with its list of channels; a channel
// without elements is passed over, and so are lists beside the first.
const std::string SCAN_XML =
    "<?xml version=\"1.0\"?><scan><vector><contents><area/><direction><vector><d name=\"forward\"><channel>"
    "<vector><c name=\"z\"><data/></c><c/></vector><vector><c><data/></c></vector></channel></d>"
    "<d name=\"backward\"><channel><vector><c name=\"z\"><data/></c><c name=\"i\"><data/></c></vector>"
    "</channel></d></vector></direction></contents></vector><vector><contents><direction><vector>"
    "<d name=\"other\"><channel><vector><c><data/></c></vector></channel></d></vector></direction>"
    "</contents></vector></scan>";
const std::string CHANNEL_XML =
    "<?xml version=\"1.0\"?><scan><vector><contents><axis/><direction><vector><d name=\"z\"><channel><vector>"
    "<c><d/></c></vector></channel></d><d name=\"phase\"><channel><vector><c/><c><d/></c><c><d/></c></vector>"
    "</channel></d></vector></direction></contents></vector></scan>";

class SeparateParserReadersTest : public ZoltAppTest
{
public:
    // The file through the format table: all its graphs, or only the first.
    int ReadFile(const std::string& bytes, const Script& script, CGraphArray* pGraphs,
                 bool bFirstOnly = false)
    {
        g_script = script;
        m_path = m_folder.WriteFile("file.dat", bytes);
        CZoltStream stream;
        if (!stream.Open(CString(m_path.c_str())))
            return -1;
        if (!bFirstOnly)
            return GetGraphReader()->ReadAllGraphs(&stream, pGraphs, false, GRAPH_FILE_TYPE_NONE);
        CGraph* pGraph = nullptr;
        const int iResult =
            GetGraphReader()->ReadSingleGraph(&stream, &pGraph, nullptr, GRAPH_FILE_TYPE_NONE);
        if (pGraph)
            pGraphs->Add(pGraph);
        return iResult;
    }

protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        RegisterAll(true);
    }
    void TearDown() override
    {
        RegisterAll(false);
        ZoltAppTest::TearDown();
    }

    CTemporaryFolder m_folder;
    std::string m_path;
};

void DeleteGraphs(CGraphArray* pGraphs)
{
    for (CGraph* pGraph : *pGraphs)
        delete pGraph;
    pGraphs->RemoveAll();
}

struct Case
{
    const char* label;
    std::string bytes;
    Script script;
    int iResult;
    int nGraphs;
    std::vector<std::string> calls;
};

void RunCases(SeparateParserReadersTest* pTest, const std::vector<Case>& cases, bool bFirstOnly = false);

TEST_F(SeparateParserReadersTest, EachRowWalksItsParsersItemsAndCondensesTheOutcome)
{
    const std::string nanosurf = "[DataSet]\r\nmore";
    const std::string rhk = RhkPage("0 1 0", 16) + RhkPage("1 0 0", 0) + RhkPage("0 1 0", 4);
    const std::string omicron = "; Omicron SPM Control parameters\r\n";
    const std::vector<Case> cases = {
        {"Nanosurf: a failed parse", nanosurf, {false, {GRAPH}, {}}, GRAPH_READ_UNREADABLE, 0, {}},
        {"Nanosurf: a data set without a graph is left out",
         nanosurf,
         {true, {GRAPH, NONE, GRAPH}, {}},
         GRAPH_READ_PARTIAL,
         2,
         {"build 0 at 4", "build 1 at 4", "build 2 at 4"}},
        {"NetCDF: one image", "CDF\x01 header", {true, {GRAPH}, {}}, GRAPH_READ_OK, 1, {"fill"}},
        {"NetCDF: a header that cannot be read",
         "CDF\x01 header",
         {false, {GRAPH}, {}},
         GRAPH_READ_UNREADABLE,
         0,
         {}},
        {"NetCDF: no image from the variables",
         "CDF\x01 header",
         {true, {NONE}, {}},
         GRAPH_READ_UNREADABLE,
         0,
         {"fill"}},
        {"SIS: three images of one block",
         SisFile(),
         {true, {GRAPH, GRAPH, GRAPH}, {}},
         GRAPH_READ_OK,
         3,
         {"template 7", "image", "image", "image"}},
        {"SIS: the second image fails after the first",
         SisFile(),
         {true, {GRAPH, NONE, GRAPH}, {}},
         GRAPH_READ_PARTIAL,
         1,
         {"template 7", "image", "image"}},
        {"SIS: no template", SisFile(), {false, {GRAPH}, {}}, GRAPH_READ_UNREADABLE, 0, {"template 7"}},
        {"SIS: cut inside the block table",
         SisFile().substr(0, 20),
         {true, {GRAPH}, {}},
         GRAPH_READ_UNREADABLE,
         0,
         {}},
        {"SIS: no text end",
         "SIS&STB text without its end byte",
         {true, {GRAPH}, {}},
         GRAPH_READ_UNREADABLE,
         0,
         {}},
        {"RHK: image, curve and image pages at their offsets",
         rhk,
         {true, {GRAPH, GRAPH, GRAPH}, {}},
         GRAPH_READ_OK,
         3,
         {"image page 0 at 0", "curve page 1 at 528", "image page 2 at 1040"}},
        {"RHK: a page without a graph after two",
         rhk,
         {true, {GRAPH, GRAPH, NONE}, {}},
         GRAPH_READ_PARTIAL,
         2,
         {"image page 0 at 0", "curve page 1 at 528", "image page 2 at 1040"}},
        {"RHK I-V: one curve", "Ss* curve", {true, {GRAPH}, {}}, GRAPH_READ_OK, 1, {"iv"}},
        {"RHK I-V: none", "Ss* curve", {true, {NONE}, {}}, GRAPH_READ_UNREADABLE, 0, {"iv"}},
        {"Nanonis spectroscopy: every curve from just after the header",
         "Experiment\tbias spectroscopy",
         {true, {GRAPH, GRAPH}, {}},
         GRAPH_READ_OK,
         2,
         {"curve 0 at 12", "curve 1 at 12"}},
        {"Nanonis spectroscopy: a failed header",
         "Experiment\tx",
         {false, {GRAPH}, {}},
         GRAPH_READ_UNREADABLE,
         0,
         {}},
        {"Nanonis spectroscopy: a failure after two curves",
         "Experiment\tbias spectroscopy",
         {true, {GRAPH, GRAPH, NONE}, {}},
         GRAPH_READ_PARTIAL,
         2,
         {"curve 0 at 12", "curve 1 at 12", "curve 2 at 12"}},
        {"Nanonis grid: each item of all from just after the header",
         "Grid dim=\"2 x 2\"\r\n",
         {true, {GRAPH, GRAPH}, {}},
         GRAPH_READ_OK,
         2,
         {"item 0 of 2 at 10", "item 1 of 2 at 10"}},
        {"Nanonis grid: the first item fails",
         "Grid dim=\"2 x 2\"\r\n",
         {true, {NONE, GRAPH}, {}},
         GRAPH_READ_UNREADABLE,
         0,
         {"item 0 of 2 at 10"}},
        {"Nanoscope data file", "Data_File_Type 7\r\n", {true, {GRAPH}, {}}, GRAPH_READ_OK, 1, {"data file"}},
        {"Nanoscope data file without an image",
         "Data_File_Type 7\r\n",
         {true, {NONE}, {}},
         GRAPH_READ_UNREADABLE,
         0,
         {"data file"}},
        {"scan XML: each channel with children of each direction of the contents",
         SCAN_XML,
         {true, {GRAPH, GRAPH, GRAPH}, {}},
         GRAPH_READ_OK,
         3,
         {"scan forward z", "scan backward z", "scan backward i"}},
        {"scan XML: a failure after two graphs",
         SCAN_XML,
         {true, {GRAPH, GRAPH, NONE}, {}},
         GRAPH_READ_PARTIAL,
         2,
         {"scan forward z", "scan backward z", "scan backward i"}},
        {"scan XML: a failure first",
         SCAN_XML,
         {true, {NONE, GRAPH, GRAPH}, {}},
         GRAPH_READ_UNREADABLE,
         0,
         {"scan forward z"}},
        {"channel XML: each channel with children of each item",
         CHANNEL_XML,
         {true, {GRAPH, GRAPH, GRAPH}, {}},
         GRAPH_READ_OK,
         3,
         {"channel z", "channel phase", "channel phase"}},
        {"channel XML: a failure after two graphs",
         CHANNEL_XML,
         {true, {GRAPH, GRAPH, NONE}, {}},
         GRAPH_READ_PARTIAL,
         2,
         {"channel z", "channel phase", "channel phase"}},
        {"XML that is not well formed",
         "<?xml version=\"1.0\"?><scan><direction>",
         {true, {GRAPH}, {}},
         GRAPH_READ_UNKNOWN_FORMAT,
         0,
         {}},
        {"Omicron: images, point spectroscopy with and without curves, a grid",
         omicron,
         {true, {GRAPH, 141, 141, 654}, {}},
         GRAPH_READ_OK,
         4,
         {"item 0", "item 1", "item -1", "point spectroscopy 1 beside the topography", "spectroscopy 1",
          "item 2", "item -1", "point spectroscopy 2 beside the topography", "item 3",
          "grid 3 from the item"}},
        {"Omicron: an empty image after one",
         omicron,
         {true, {GRAPH, EMPTY_IMAGE, GRAPH}, {}},
         GRAPH_READ_PARTIAL,
         1,
         {"item 0", "item 1"}},
        {"Omicron: no image first", omicron, {true, {NONE}, {}}, GRAPH_READ_UNREADABLE, 0, {"item 0"}},
        {"Omicron: announced with no items", omicron, {true, {}, {}}, GRAPH_READ_UNREADABLE, 0, {}},
        {"MPAR: an image and a grid of variant 2",
         "MPAR file",
         {true, {GRAPH, 654}, {}},
         GRAPH_READ_OK,
         2,
         {"mpar 0", "mpar 1", "grid 1 variant 2"}},
        {"MPPC: a grid of variant 3 then no image",
         "MPPC file",
         {true, {654, NONE}, {}},
         GRAPH_READ_PARTIAL,
         1,
         {"mppc 0", "grid 0 variant 3", "mppc 1"}},
        {"MPAR: a file that cannot be loaded",
         "MPAR file",
         {false, {GRAPH}, {}},
         GRAPH_READ_UNREADABLE,
         0,
         {}},
    };
    RunCases(this, cases);
}

TEST_F(SeparateParserReadersTest, EveryLoopStopsAsSoonAsAddGraphRefuses)
{
    const std::string rhk = RhkPage("0 1 0", 16) + RhkPage("1 0 0", 0);
    const std::vector<Case> cases = {
        {"Nanosurf", "[DataSet]\r\n", {true, {GRAPH, GRAPH}, {}}, GRAPH_READ_OK, 1, {"build 0 at 4"}},
        {"SIS", SisFile(), {true, {GRAPH, GRAPH}, {}}, GRAPH_READ_OK, 1, {"template 7", "image"}},
        {"RHK", rhk, {true, {GRAPH, GRAPH}, {}}, GRAPH_READ_OK, 1, {"image page 0 at 0"}},
        {"Nanonis spectroscopy",
         "Experiment\tbias spectroscopy",
         {true, {GRAPH, GRAPH}, {}},
         GRAPH_READ_OK,
         1,
         {"curve 0 at 12"}},
        {"Nanonis grid",
         "Grid dim=\"2\"",
         {true, {GRAPH, GRAPH}, {}},
         GRAPH_READ_OK,
         1,
         {"item 0 of 2 at 10"}},
        {"scan XML", SCAN_XML, {true, {GRAPH, GRAPH, GRAPH}, {}}, GRAPH_READ_OK, 1, {"scan forward z"}},
        {"channel XML", CHANNEL_XML, {true, {GRAPH, GRAPH, GRAPH}, {}}, GRAPH_READ_OK, 1, {"channel z"}},
        {"Omicron", "Omicron SPM Control", {true, {GRAPH, GRAPH}, {}}, GRAPH_READ_OK, 1, {"item 0"}},
        {"MPPC", "MPPC file", {true, {GRAPH, GRAPH}, {}}, GRAPH_READ_OK, 1, {"mppc 0"}},
    };
    RunCases(this, cases, true);
}

TEST_F(SeparateParserReadersTest, TitlesOfNanonisSpectroscopyAndXmlGraphsAreTheParsers)
{
    const struct
    {
        const char* label;
        std::string bytes;
        std::vector<int> items;
        bool bParserTitle;
    } cases[] = {
        {"Nanonis spectroscopy", "Experiment\tbias spectroscopy", {GRAPH}, true},
        {"scan XML", SCAN_XML, {GRAPH, GRAPH, GRAPH}, true},
        {"channel XML", CHANNEL_XML, {GRAPH, GRAPH, GRAPH}, true},
        {"Nanonis grid", "Grid dim=\"2\"", {GRAPH}, false},
        {"an MPAR grid", "MPAR file", {654}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        CGraphArray graphs;
        ASSERT_EQ(ReadFile(c.bytes, {true, c.items, {}}, &graphs), GRAPH_READ_OK);
        ASSERT_EQ(graphs.GetSize(), static_cast<int>(c.items.size()));
        // Every graph read from a foreign file is marked converted.
        EXPECT_EQ(graphs[0]->m_strTitle,
                  CString(((c.bParserTitle ? PARSER_TITLE : m_path) + std::string(" :converted")).c_str()));
        EXPECT_EQ(graphs[0]->m_strSourceName, CString(m_path.c_str()));
        DeleteGraphs(&graphs);
    }
}

// The table names what a reader read only when the reader succeeded: the image an Omicron
// parameter file gave before its empty one stays as the reader made it.
TEST_F(SeparateParserReadersTest, Row86GraphsAreNamedAfterSuccessOnly)
{
    const std::string omicron = "; Omicron SPM Control parameters\r\n";
    CGraphArray graphs;
    ASSERT_EQ(ReadFile(omicron, {true, {GRAPH, GRAPH}, {}}, &graphs), GRAPH_READ_OK);
    ASSERT_EQ(graphs.GetSize(), 2);
    EXPECT_EQ(graphs[0]->m_strSourceName, CString(m_path.c_str()));
    EXPECT_GT(graphs[1]->m_strTitle.Find(" :converted"), 0) << graphs[1]->m_strTitle.GetString();
    DeleteGraphs(&graphs);

    ASSERT_EQ(ReadFile(omicron, {true, {GRAPH, EMPTY_IMAGE, GRAPH}, {}}, &graphs), GRAPH_READ_PARTIAL);
    ASSERT_EQ(graphs.GetSize(), 1);
    EXPECT_TRUE(graphs[0]->m_strSourceName.IsEmpty());
    EXPECT_EQ(graphs[0]->m_strTitle.Find(" :converted"), -1) << graphs[0]->m_strTitle.GetString();
    DeleteGraphs(&graphs);
}

TEST_F(SeparateParserReadersTest, SwitchedOffRowsAndRowsWithoutAParserRefuseWith5)
{
    const struct
    {
        const char* label;
        std::string bytes;
        bool bRegistered;
        const char* logText;
    } cases[] = {
        {"SPIC", "SPIC file", true, "[CGraphReader::ReadSpicFile] Import of this format is switched off"},
        {"Nanoscope 6.26", "\\*File list\r\n\\Version: 0x06260003\r\n", true,
         "[CGraphReader::ReadNanoscopeVersion626File] Import of this format is switched off"},
        {"Nanosurf", "[DataSet]\r\n", false,
         "[CGraphReader::ReadNanosurfFile] Import of this format is not available"},
        {"SIS", SisFile(), false, "[CGraphReader::ReadSisFile] Import of this format is not available"},
        {"scan XML", SCAN_XML, false,
         "[CGraphReader::ReadScanXmlFile] Import of this format is not available"},
        {"Omicron", "Omicron SPM Control", false,
         "[CGraphReader::ReadOmicronParametersFile] Import of this format is not available"},
        {"MPPC", "MPPC file", false, "[CGraphReader::ReadMppcFile] Import of this format is not available"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        RegisterAll(c.bRegistered);
        CGraphArray graphs;
        EXPECT_EQ(ReadFile(c.bytes, {true, {GRAPH}, {}}, &graphs), GRAPH_READ_IMPORT_DISABLED);
        EXPECT_TRUE(graphs.IsEmpty());
        EXPECT_TRUE(LogContains(c.logText)) << c.logText;
    }
    CGraphArray graphs;
    CGraphReaderContext context;
    for (GraphFileReader_t pReader :
         {&CGraphReader::ReadSpicFile, &CGraphReader::ReadNanoscopeVersion626File})
        EXPECT_EQ((GetGraphReader()->*pReader)(nullptr, &graphs, &context), GRAPH_READ_INTERNAL_FAILURE);
}

TEST_F(SeparateParserReadersTest, DamagedRhkPagesAreRefusedWith3)
{
    const std::string first = RhkPage("0 1 0", 16);
    const struct
    {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"a negative data size", RhkPage("0 1 0", 16).replace(42, 3, "-16")},
        {"a data size beyond the file", RhkPage("0 1 0", 16).replace(42, 3, "999")},
        {"a data size of 2^31 - 1", first + RhkPage("0 1 0", 0).replace(42, 11, "2147483647 ")},
        {"a second page cut inside its header", first + RhkPage("1 0 0", 0).substr(0, 40)},
        {"no blank in the fields", "STiMage" + std::string(600, 'x')},
        {"garbage after the signature", "STiMage" + std::string(600, '\xFF')},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        CGraphArray graphs;
        const int iResult = ReadFile(c.bytes, {true, {GRAPH, GRAPH}, {}}, &graphs);
        // A page before the damage is kept.
        EXPECT_EQ(iResult, graphs.IsEmpty() ? GRAPH_READ_UNREADABLE : GRAPH_READ_PARTIAL);
        EXPECT_LE(graphs.GetSize(), 1);
        DeleteGraphs(&graphs);
        // The reader itself asks for nothing near the file's size.
        CZoltStream stream;
        ASSERT_TRUE(stream.Open(CString(m_path.c_str())));
        ASSERT_EQ(stream.Seek(1, 0), 1);
        stream.SeekToBegin();
        CGraphReaderContext context;
        CAllocationWatch watch;
        EXPECT_EQ(GetGraphReader()->ReadRhkStimageFile(&stream, &graphs, &context), GRAPH_READ_UNREADABLE);
        watch.Stop();
        EXPECT_LT(watch.GetLargest(), c.bytes.size());
        DeleteGraphs(&graphs);
    }
}

TEST_F(SeparateParserReadersTest, AnXmlDocumentTypeAndItsEntitiesAreNotRead)
{
    const std::string secret = m_folder.WriteFile("secret.txt", "the secret");
    const std::string bytes = "<?xml version=\"1.0\"?><!DOCTYPE scan [<!ENTITY inside SYSTEM \"file://" +
                              secret + "\">]><scan name=\"&inside;\"><direction/></scan>";
    CXmlDocument document;
    ASSERT_TRUE(document.Load(bytes.data(), bytes.size()));
    EXPECT_EQ(document.GetRoot().GetName(), "scan");
    EXPECT_EQ(document.GetRoot().GetAttribute("name").Find("secret"), -1);
    EXPECT_EQ(document.GetRoot().Select("./direction").size(), 1u);
    EXPECT_TRUE(document.GetRoot().Select("./nothing/vector").empty());
    EXPECT_FALSE(document.Load("<a><b></a>", 10));
    EXPECT_TRUE(document.GetRoot().IsNull());
}

void RunCases(SeparateParserReadersTest* pTest, const std::vector<Case>& cases, bool bFirstOnly)
{
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        CGraphArray graphs;
        EXPECT_EQ(pTest->ReadFile(c.bytes, c.script, &graphs, bFirstOnly), c.iResult);
        EXPECT_EQ(graphs.GetSize(), c.nGraphs);
        EXPECT_EQ(g_script.calls, c.calls);
        DeleteGraphs(&graphs);
    }
}
} // namespace
