#include <gtest/gtest.h>

#include <cstdlib>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CrashHandling.h"
#include "app/EmergencyDump.h"
#include "common/ChildProcess.h"
#include "common/DumpReader.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "foundation/CommonThread.h"
#include "foundation/Dump.h"
#include "foundation/DumpFile.h"
#include "foundation/DumpMailOffer.h"
#include "foundation/ExceptionState.h"
#include "foundation/ProgramVersion.h"
#include "platform/win/MailClient.h"
#include "platform/win/Threads.h"

namespace
{
struct Offer_t
{
    std::string strDump;
    std::string strMarker;
    BOOL bThisRun;
};

std::vector<Offer_t> g_offers;

void RecordOffer(const CString& strDumpPath, const CString& strMarkerPath, BOOL bThisRun)
{
    g_offers.push_back({strDumpPath.GetString(), strMarkerPath.GetString(), bThisRun});
}

CArray<CString> g_arrMailArguments;

BOOL RecordMail(const CArray<CString>& arguments)
{
    g_arrMailArguments = arguments;
    return TRUE;
}

void WriteToAddress16()
{
    volatile std::uintptr_t address = 16;
    *reinterpret_cast<volatile int*>(address) = 1;
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A private dump folder and an application object; crashes happen in forked children.
class CrashHandlingTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        // The children are forked: no other thread may hold a lock at that moment.
        m_pApp->StopTFTPThread();
        ASSERT_TRUE(m_folder.IsValid());
        std::filesystem::permissions(m_folder.Path(), std::filesystem::perms::owner_all);
        CDump::SetDumpFolder(Folder().c_str());
        g_offers.clear();
        SetDumpOfferReceiver(&RecordOffer);
    }
    void TearDown() override
    {
        SetDumpOfferReceiver(nullptr);
        SetMailLauncherHook(nullptr);
        CDump::SetDumpFolder("");
        ZoltAppTest::TearDown();
    }

    std::string Folder() const { return m_folder.Path().string(); }
    std::vector<std::filesystem::path> FilesWithExtension(const std::string& extension) const
    {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
            if (entry.path().extension() == extension)
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }
    // Each dump with its one marker, and nothing else of either kind.
    void ExpectDumpsWithMarkers(std::size_t count) const
    {
        const auto dumps = FilesWithExtension(".dump");
        const auto markers = FilesWithExtension(".dump0");
        ASSERT_EQ(dumps.size(), count);
        ASSERT_EQ(markers.size(), count);
        for (std::size_t index = 0; index < count; ++index)
            EXPECT_EQ(dumps[index].stem(), markers[index].stem());
    }

    CTemporaryFolder m_folder;
};
} // namespace

TEST(ExceptionCodeNameTest, CodesAreNamedAsTheSystemNamesThem)
{
    EXPECT_EQ(GetExceptionCodeName(0xC0000005), "EXCEPTION_ACCESS_VIOLATION");
    EXPECT_EQ(GetExceptionCodeName(0xC00000FD), "EXCEPTION_STACK_OVERFLOW");
    EXPECT_EQ(GetExceptionCodeName(0x80000001), "EXCEPTION_GUARD_PAGE");
    EXPECT_EQ(GetExceptionCodeName(0xE06D7363), "3765269347 (0xe06d7363)");
    EXPECT_EQ(FindExceptionCodeName(0x40000015), nullptr);
}

TEST(DumpMailQuestionTest, QuestionSaysWhenTheCrashHappened)
{
    EXPECT_EQ(BuildDumpMailQuestion("/d/1.dump", TRUE),
              "A general error has been detected and Zolt cannot continue\nworking properly.\n"
              "If you are acquiring an image, please try to withdraw the tip from\n"
              "the sample in order to avoid tip damage. Then, restart the application.\n\n\n\n"
              "The following file has been created:\n\n/d/1.dump\n\n"
              "It contains information which may help fixing the problem.\n"
              "(It does not contain any personal information).\n"
              "Would you like to send us an email with this file to help us improving Zolt?\n");
    EXPECT_EQ(BuildDumpMailQuestion("/d/1.dump", FALSE),
              "A general error happened the last time Zolt was executed.\n"
              "The following file was created:\n\n/d/1.dump\n\n"
              "It contains information which may help fixing the problem.\n"
              "(It does not contain any personal information).\n"
              "Would you like to send us an email with this file to help us improving Zolt?\n");
    EXPECT_EQ(CDump::GetMarkerPath("/run/user/1000/zolt/1700000000.dump"),
              "/run/user/1000/zolt/1700000000.dump0");
}

TEST_F(CrashHandlingTest, EveryMarkerLeftIsOfferedAtStart)
{
    for (const char* name : {"1700000001", "1700000002", "crash_dump_1700000003"})
    {
        m_folder.WriteFile(std::string(name) + ".dump", "dump");
        m_folder.WriteFile(std::string(name) + ".dump0", "");
    }
    m_folder.WriteFile("1700000004.dump", "answered already");
    std::filesystem::create_directory(m_folder.Path() / "folder.dump0");

    OfferPendingDumps();
    ASSERT_EQ(g_offers.size(), 3u);
    std::sort(g_offers.begin(), g_offers.end(),
              [](const Offer_t& a, const Offer_t& b) { return a.strMarker < b.strMarker; });
    EXPECT_EQ(g_offers[0].strDump, Folder() + "/1700000001.dump");
    EXPECT_EQ(g_offers[0].strMarker, Folder() + "/1700000001.dump0");
    EXPECT_EQ(g_offers[2].strDump, Folder() + "/crash_dump_1700000003.dump");
    for (const Offer_t& offer : g_offers)
        EXPECT_FALSE(offer.bThisRun);
}

// A logout or a restart of the machine empties the runtime folder; the dumps are not kept there.
TEST_F(CrashHandlingTest, ADumpIsOfferedAfterTheRuntimeFolderWasEmptied)
{
    CTemporaryFolder runtime;
    CTemporaryFolder state;
    ASSERT_TRUE(runtime.IsValid() && state.IsValid());
    std::filesystem::permissions(runtime.Path(), std::filesystem::perms::owner_all);
    const char* pszOldRuntime = std::getenv("XDG_RUNTIME_DIR");
    const std::string oldRuntime = pszOldRuntime ? pszOldRuntime : "";
    ASSERT_EQ(::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1), 0);
    ASSERT_EQ(::setenv("XDG_STATE_HOME", state.Path().c_str(), 1), 0);
    CDump::SetDumpFolder("");
    CDump dump;
    const CString dumpPath = dump.WriteDumpFile(false, "");
    std::ofstream(CDump::GetMarkerPath(dumpPath).GetString()).close();
    ::unsetenv("XDG_STATE_HOME");
    if (pszOldRuntime)
        ::setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(std::filesystem::path(dumpPath.GetString()).parent_path(), state.Path() / "zolt");
    for (const auto& entry : std::filesystem::directory_iterator(runtime.Path()))
        std::filesystem::remove_all(entry.path());

    OfferPendingDumps();
    CDump::SetDumpFolder(Folder().c_str());
    ASSERT_EQ(g_offers.size(), 1u);
    EXPECT_EQ(g_offers[0].strDump, std::string(dumpPath.GetString()));
}

TEST_F(CrashHandlingTest, AnswerNoDeletesBothFilesAndYesMailsTheDump)
{
    const std::string declined = m_folder.WriteFile("1.dump", "dump");
    const std::string declinedMarker = m_folder.WriteFile("1.dump0", "");
    AnswerDumpOffer(declined.c_str(), declinedMarker.c_str(), FALSE);
    EXPECT_FALSE(std::filesystem::exists(declined));
    EXPECT_FALSE(std::filesystem::exists(declinedMarker));

    SetMailLauncherHook(&RecordMail);
    const std::string sent = m_folder.WriteFile("2.dump", "dump");
    const std::string sentMarker = m_folder.WriteFile("2.dump0", "");
    AnswerDumpOffer(sent.c_str(), sentMarker.c_str(), TRUE);
    EXPECT_TRUE(std::filesystem::exists(sent));
    EXPECT_FALSE(std::filesystem::exists(sentMarker));
    std::vector<std::string> arguments;
    for (const CString& argument : g_arrMailArguments)
        arguments.emplace_back(argument.GetString());
    const auto attach = std::find(arguments.begin(), arguments.end(), "--attach");
    ASSERT_NE(attach, arguments.end());
    ASSERT_NE(attach + 1, arguments.end());
    EXPECT_EQ(*(attach + 1), sent);
    EXPECT_NE(std::find(arguments.begin(), arguments.end(), DUMP_MAIL_SUBJECT), arguments.end());
    EXPECT_EQ(arguments.back(), DUMP_MAIL_ADDRESS);
}

TEST_F(CrashHandlingTest, FatalFaultLeavesOneDumpWithItsMarkerForTheNextStart)
{
    const CString workerName = UniqueName("Crash Worker");
    CCommonThread worker(workerName);
    const ChildEnd_t end = RunInChildProcess(
        []
        {
            if (!InstallCrashHandlers())
                return 2;
            LogMessage("[CrashTest] before the fault");
            WriteToAddress16();
            return 3;
        });
    ASSERT_TRUE(end.bEnded);
    EXPECT_EQ(end.iSignal, SIGSEGV);
    ExpectDumpsWithMarkers(1);
    const std::filesystem::path dumpPath = FilesWithExtension(".dump").at(0);

    DumpContents_t contents;
    ASSERT_TRUE(CDumpReader::ReadFile(dumpPath.string(), &contents));
    EXPECT_EQ(contents.uMagic, DUMP_FILE_MAGIC);
    EXPECT_TRUE(contents.TreeHas("text:'m_pThreadManager (CThreadManager): 0x"));
    EXPECT_TRUE(contents.TreeHas("(CCommonThread): 0x"));
    EXPECT_TRUE(contents.TreeHas("text:'m_strName: " + std::string(workerName) + "'"));
    EXPECT_TRUE(contents.TreeHas("text:'m_bExceptionCaptured: true'"));
    EXPECT_TRUE(contents.LogHas("[CrashTest] before the fault"));
    EXPECT_TRUE(contents.LogHas("[Exception captured] Code = EXCEPTION_ACCESS_VIOLATION, flags: 1"));

    OfferPendingDumps();
    ASSERT_EQ(g_offers.size(), 1u);
    EXPECT_EQ(g_offers[0].strDump, dumpPath.string());
    EXPECT_FALSE(g_offers[0].bThisRun);

    // A second crash, most likely in the same second, makes a dump and a marker of its own.
    const std::string firstBytes = ReadBytes(dumpPath);
    const ChildEnd_t second = RunInChildProcess(
        []
        {
            InstallCrashHandlers();
            raise(SIGSEGV);
            return 3;
        });
    EXPECT_EQ(second.iSignal, SIGSEGV);
    ExpectDumpsWithMarkers(2);
    EXPECT_EQ(ReadBytes(dumpPath), firstBytes);
}

TEST_F(CrashHandlingTest, FaultsOfTwoThreadsGiveOneDump)
{
    const ChildEnd_t end = RunInChildProcess(
        []
        {
            if (!InstallCrashHandlers())
                return 2;
            const auto fault = [](LPVOID) -> DWORD
            {
                raise(SIGSEGV);
                return 0;
            };
            HANDLE hFirst = CreateThread(nullptr, 0, fault, nullptr, 0, nullptr);
            HANDLE hSecond = CreateThread(nullptr, 0, fault, nullptr, 0, nullptr);
            WaitForSingleObject(hFirst, 60000);
            WaitForSingleObject(hSecond, 60000);
            return 3;
        });
    ASSERT_TRUE(end.bEnded);
    EXPECT_EQ(end.iSignal, SIGSEGV);
    ExpectDumpsWithMarkers(1);
}

TEST_F(CrashHandlingTest, WorkersExceptionIsOfferedAtOnceAndTheProgramGoesOn)
{
    const CString workerName = UniqueName("Throwing Worker");
    CCommonThread worker(workerName);
    worker.SetFunction([](CCommonThread*) -> UINT { throw std::runtime_error("broken"); }, nullptr);
    const ChildEnd_t end = RunInChildProcess(
        [&worker]
        {
            InstallCrashHandlers();
            // The second exception of the run is caught as well, but gives no second dump.
            for (int run = 0; run < 2; ++run)
                if (!worker.Start() || !worker.Stop(TRUE))
                    return 2;
            if (g_offers.size() != 1 || !g_offers[0].bThisRun || !GetExceptionState()->IsExceptionCaptured())
                return 4;
            return 0;
        });
    ASSERT_TRUE(end.bExited);
    EXPECT_EQ(end.iExitCode, 0);
    ExpectDumpsWithMarkers(1);
    DumpContents_t contents;
    ASSERT_TRUE(CDumpReader::ReadFile(FilesWithExtension(".dump").at(0).string(), &contents));
    EXPECT_TRUE(contents.TreeHas("text:'m_pExceptionThread (CCommonThread): 0x"));
    EXPECT_TRUE(contents.TreeHas("text:'m_strName: " + std::string(workerName) + "'"));
    EXPECT_TRUE(contents.LogHas("[Exception captured] Code = 3765269347 (0xe06d7363), flags: 1"));
}

TEST_F(CrashHandlingTest, EmergencyDumpNamesTheFaultWithoutTheState)
{
    ASSERT_TRUE(PrepareEmergencyDump(Folder().c_str()));
    EXCEPTION_RECORD record = {};
    record.ExceptionCode = 0xC0000094;
    record.ExceptionAddress = reinterpret_cast<LPVOID>(0x401000);
    CONTEXT context = {};
    const EXCEPTION_POINTERS pointers{&record, &context};
    WriteEmergencyDump(&pointers, reinterpret_cast<void*>(0xABC));
    ExpectDumpsWithMarkers(1);

    DumpContents_t contents;
    ASSERT_TRUE(CDumpReader::ReadFile(FilesWithExtension(".dump").at(0).string(), &contents));
    EXPECT_EQ(contents.uMagic, DUMP_FILE_MAGIC);
    EXPECT_EQ(contents.uVersion, 1u);
    EXPECT_EQ(contents.strProgram.rfind(GetProgramVersion().GetString(), 0), 0u);
    EXPECT_EQ(contents.strWrittenAt.size(), std::string("05/03/2010, 14:07:09.042").size());
    ASSERT_EQ(contents.treeLines.size(), 4u);
    EXPECT_EQ(contents.treeLines[0], "var node_tree_1 = node_tree.insert({text:'m_dwExceptionCode: "
                                     "EXCEPTION_INT_DIVIDE_BY_ZERO', id:'id_tree_1', color:'#000000', "
                                     "icon:'icons.png#3'});\n");
    EXPECT_TRUE(contents.TreeHas("text:'ExceptionAddress: 0x0000000000401000'"));
    EXPECT_TRUE(contents.TreeHas("text:'m_pExceptionThread: 0x0000000000000ABC'"));
    EXPECT_TRUE(contents.TreeHas("Inaccessible', id:'id_tree_4', color:'#fc2828'"));
    EXPECT_EQ(contents.uLogFlag, 1u);
    EXPECT_TRUE(contents.logLines.empty());
    EXPECT_TRUE(contents.folders.empty());
}
