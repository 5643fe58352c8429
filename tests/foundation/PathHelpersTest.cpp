#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <sys/stat.h>

#include "common/TemporaryFolder.h"
#include "foundation/PathHelpers.h"
#include "foundation/StringStream.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/GdiObject.h"
#include "ui/BmpFiles.h"

namespace
{
namespace fs = std::filesystem;

class PathHelpersFilesTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.IsValid()); }

    CString Path(const std::string& name) const { return CString((m_folder.Path() / name).string().c_str()); }

    CTemporaryFolder m_folder;
};
} // namespace

TEST(PathHelpersTest, SplitsAndJoinsPathsWithEitherSeparator)
{
    const struct
    {
        const char* path;
        const char* name;
        const char* folder;
    } cases[] = {
        {"C:\\data\\img.stp", "img.stp", "C:\\data\\"},
        {"/home/user/img.stp", "img.stp", "/home/user/"},
        {"/home/user\\mixed\\img.stp", "img.stp", "/home/user\\mixed\\"},
        {"img.stp", "img.stp", ""},
        {"C:img.stp", "img.stp", "C:"},
        {"/data/folder/", "", "/data/folder/"},
        {"/file", "file", "/"},
        {"", "", ""},
        {"1:x", "1:x", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(GetFileNameWithExtension(c.path), c.name) << c.path;
        EXPECT_EQ(GetFolderOfPath(c.path), c.folder) << c.path;
    }

    const struct
    {
        const char* folder;
        const char* name;
        const char* joined;
    } joins[] = {
        {"/data", "x.stp", "/data/x.stp"},
        {"/data/", "x.stp", "/data/x.stp"},
        {"C:\\data\\", "x.stp", "C:\\data\\x.stp"},
        {"", "x.stp", "/x.stp"},
    };
    for (const auto& j : joins)
        EXPECT_EQ(AppendPathName(j.folder, j.name), j.joined) << j.folder << " + " << j.name;
}

TEST(PathHelpersTest, NamesAreMadeValidAndStrippedOfEscapes)
{
    EXPECT_EQ(MakeValidFileName("a/b:c?.txt"), "a_b_c_.txt");
    EXPECT_EQ(MakeValidFileName("\\*\"<>|x"), "______x");
    EXPECT_EQ(MakeValidFileName("plain name.stp"), "plain name.stp");

    const struct
    {
        const char* name;
        const char* stripped;
    } cases[] = {
        {"scan", "scan"},
        {"../../etc/passwd", "etcpasswd"},
        {"..\\..\\win.ini", "win.ini"},
        {"a..b", "ab"},
        {".../x", ".x"},
        {"..", ""},
        {".", ""},
        {"./.", ""},
        {".hidden", ".hidden"},
        {"/abs/path", "abspath"},
        {"x.y.z", "x.y.z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripPathEscapes(c.name), c.stripped) << c.name;
}

TEST(PathHelpersTest, SplitAtFirstDotFillsWhatIsAskedFor)
{
    CString base;
    CString extension;
    SplitAtFirstDot("a.fz.cur", &base, &extension);
    EXPECT_EQ(base, "a");
    EXPECT_EQ(extension, "fz.cur");
    SplitAtFirstDot("plain", &base, &extension);
    EXPECT_EQ(base, "plain");
    EXPECT_EQ(extension, "");
    SplitAtFirstDot(".ini", &base, nullptr);
    EXPECT_EQ(base, "");
    SplitAtFirstDot("x.y", nullptr, &extension);
    EXPECT_EQ(extension, "y");
}

TEST(PathHelpersTest, DocumentBaseNameOfTitlesAndFileNames)
{
    const struct
    {
        const char* title;
        bool bNoBrackets;
        bool bKeepExtension;
        const char* base;
    } cases[] = {
        {"", false, false, ""},
        {"image.stp (2)", false, false, "image"},
        {"image.stp (2)", false, true, "image"},
        {"Image (2)", false, false, "Image"},
        {"image.stp : plane", false, false, "image"},
        {"image.stp : plane", false, true, "image.stp"},
        {"image.stp (2) : plane", false, false, "image"},
        {"image.stp (2)", true, false, "image"},
        {"image.stp (2)", true, true, "image.stp (2)"},
        {"image.stp", false, false, "image"},
        {"image.stp", false, true, "image.stp"},
        {"name (1).stp", false, false, "name (1)"},
        {"/data/v1.2/scan", false, false, "/data/v1.2/scan"},
        {"/data/v1.2/scan.stp", false, false, "/data/v1.2/scan"},
        {"a) : b", false, false, "a)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDocumentBaseName(c.title, c.bNoBrackets, c.bKeepExtension), c.base)
            << '"' << c.title << "\" " << c.bNoBrackets << c.bKeepExtension;
}

TEST(PathHelpersTest, ASaveProposesTheTitlesFileNameWithoutItsFolder)
{
    const struct
    {
        const char* title;
        const char* name;
    } cases[] = {
        {"/tmp/newcomer-data/surface.stp (500.0nm x 500.0nm)", "surface"},
        {"/data/run (3)/scan.stp (1.0nm x 1.0nm)", "scan"},
        {"C:\\Data\\scan.stp (2) : plane", "scan"},
        {"flattened.stp", "flattened"},
        {"a*b?.stp (2)", "a_b_"},
        {"Untitled", "Untitled"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetProposedFileName(c.title), c.name) << c.title;
}

TEST_F(PathHelpersFilesTest, ExistenceOfFilesAndFolders)
{
    m_folder.WriteFile("B.BMP", "x");
    m_folder.WriteFile("b.xbmp", "x");
    fs::create_directory(m_folder.Path() / "sub");

    EXPECT_TRUE(FileExists(Path("B.BMP")));
    EXPECT_TRUE(FileExists(Path("sub")));
    EXPECT_TRUE(FileExists(Path("sub/")));
    EXPECT_FALSE(FileExists(Path("missing")));
    EXPECT_FALSE(FileExists(""));

    EXPECT_TRUE(IsFolder(Path("sub")));
    EXPECT_FALSE(IsFolder(Path("sub/")));
    EXPECT_FALSE(IsFolder(Path("B.BMP")));
    EXPECT_TRUE(IsFolder(Path("s*")));
    EXPECT_FALSE(IsFolder(Path("*")));
    EXPECT_FALSE(IsFolder(Path("missing")));

    EXPECT_TRUE(IsExistingFileWithExtension(Path("B.BMP"), "bmp"));
    EXPECT_TRUE(IsExistingFileWithExtension(Path("B.BMP"), "BMP"));
    EXPECT_FALSE(IsExistingFileWithExtension(Path("b.xbmp"), "bmp"));
    EXPECT_FALSE(IsExistingFileWithExtension(Path("missing.bmp"), "bmp"));
    EXPECT_FALSE(IsExistingFileWithExtension(Path("B.BMP"), nullptr));
}

TEST_F(PathHelpersFilesTest, CreateFolderPathMakesEveryLevel)
{
    EXPECT_TRUE(CreateFolderPath(Path("a/b/c")));
    EXPECT_TRUE(fs::is_directory(m_folder.Path() / "a/b/c"));
    EXPECT_TRUE(CreateFolderPath(Path("a/b/c/")));
    EXPECT_TRUE(CreateFolderPath(Path("a//b/d")));
    EXPECT_TRUE(fs::is_directory(m_folder.Path() / "a/b/d"));
    EXPECT_TRUE(CreateFolderPath("/"));

    // A file in the way: the levels above it stay, the call fails.
    m_folder.WriteFile("a/file", "x");
    EXPECT_FALSE(CreateFolderPath(Path("a/file")));
    EXPECT_FALSE(CreateFolderPath(Path("a/file/below")));
    EXPECT_FALSE(CreateFolderPath(""));
}

TEST_F(PathHelpersFilesTest, CreateFolderPathTakesRelativePathsFromTheCurrentFolder)
{
    const fs::path before = fs::current_path();
    fs::current_path(m_folder.Path());
    const bool bCreated = CreateFolderPath("rel/inner");
    fs::current_path(before);
    EXPECT_TRUE(bCreated);
    EXPECT_TRUE(fs::is_directory(m_folder.Path() / "rel/inner"));
}

TEST_F(PathHelpersFilesTest, TheAbsoluteFolderOfAPathIsTakenFromTheCurrentFolderWithoutChangingIt)
{
    fs::create_directories(m_folder.Path() / "data/scans");
    const fs::path before = fs::current_path();
    fs::current_path(m_folder.Path() / "data");
    const fs::path real = fs::canonical(m_folder.Path());
    const CString strRelative = GetAbsoluteFolderOfPath("scans/multi.stp");
    const CString strBare = GetAbsoluteFolderOfPath("multi.stp");
    const CString strUp = GetAbsoluteFolderOfPath("../data/./scans/multi.stp");
    const CString strMissing = GetAbsoluteFolderOfPath("none/multi.stp");
    const fs::path during = fs::current_path();
    fs::current_path(before);
    EXPECT_EQ(during, m_folder.Path() / "data");
    EXPECT_EQ(strRelative, CString((real / "data/scans").string().c_str()));
    EXPECT_EQ(strBare, CString((real / "data").string().c_str()));
    EXPECT_EQ(strUp, strRelative);
    EXPECT_EQ(strMissing, "");
    EXPECT_EQ(GetAbsoluteFolderOfPath(Path("data/scans/multi.stp")), strRelative);
}

TEST_F(PathHelpersFilesTest, PrepareHiddenFolderMakesOrEmptiesTheFolderOfFilesOnly)
{
    EXPECT_TRUE(PrepareHiddenFolder(Path("hidden")));
    EXPECT_TRUE(fs::is_directory(m_folder.Path() / "hidden"));

    m_folder.WriteFile("hidden/one.txt", "1");
    m_folder.WriteFile("hidden/noextension", "2");
    m_folder.WriteFile("kept.txt", "3");
    fs::create_directory(m_folder.Path() / "hidden/sub");
    m_folder.WriteFile("hidden/sub/inner.txt", "4");
    fs::create_symlink(m_folder.Path() / "kept.txt", m_folder.Path() / "hidden/link");

    EXPECT_TRUE(PrepareHiddenFolder(Path("hidden")));
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(m_folder.Path() / "hidden"))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, std::set<std::string>{"sub"});
    EXPECT_TRUE(fs::exists(m_folder.Path() / "hidden/sub/inner.txt"));
    EXPECT_TRUE(fs::exists(m_folder.Path() / "kept.txt"));

    m_folder.WriteFile("plain", "x");
    EXPECT_FALSE(PrepareHiddenFolder(Path("plain")));
    EXPECT_FALSE(PrepareHiddenFolder(Path("missing/hidden")));
}

TEST_F(PathHelpersFilesTest, ReadFileToStringReadsBytesWhole)
{
    const std::string bytes("A\0B\r\n\xB5\xFF", 7);
    m_folder.WriteFile("bytes.bin", bytes);
    m_folder.WriteFile("empty.bin", "");
    CString text = "previous";
    ASSERT_TRUE(ReadFileToString(Path("bytes.bin"), &text));
    EXPECT_EQ(text.StdString(), bytes);
    ASSERT_TRUE(ReadFileToString(Path("empty.bin"), &text));
    EXPECT_TRUE(text.IsEmpty());

    text = "kept";
    EXPECT_FALSE(ReadFileToString(Path("missing.bin"), &text));
    EXPECT_FALSE(ReadFileToString(CString(m_folder.Path().c_str()), &text));
    EXPECT_EQ(text, "kept");
    EXPECT_FALSE(ReadFileToString(Path("bytes.bin"), nullptr));
}

TEST_F(PathHelpersFilesTest, ReadStreamToStringStartsFromTheBeginning)
{
    const std::string bytes("line one\nline\0two", 17);
    CZoltStream stream;
    ASSERT_TRUE(stream.Open(CString(m_folder.WriteFile("stream.bin", bytes).c_str())));
    stream.Seek(5, 0);
    CString text;
    ASSERT_TRUE(ReadStreamToString(&stream, &text));
    EXPECT_EQ(text.StdString(), bytes);

    CStringStream empty{CString()};
    EXPECT_FALSE(ReadStreamToString(&empty, &text));
    EXPECT_FALSE(ReadStreamToString(nullptr, &text));
    CZoltStream closed;
    EXPECT_FALSE(ReadStreamToString(&closed, &text));
}

TEST(PathHelpersTest, BmpHeaderIsReadLittleEndianFromTheCurrentPosition)
{
    std::string header = "xxBM";
    const auto word = [&header](unsigned value)
    {
        for (int i = 0; i < 4; ++i)
            header += static_cast<char>(value >> (8 * i) & 0xFF);
    };
    word(0x00012345);
    word(0);
    word(54);
    word(40);
    word(640);
    word(static_cast<unsigned>(-480));
    CStringStream stream{CString(std::string_view(header))};
    stream.Seek(2, 0);
    int width = 0;
    int height = 0;
    int size = 0;
    ASSERT_TRUE(ReadBmpHeader(&stream, &width, &height, &size));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, -480);
    EXPECT_EQ(size, 0x12345);

    // Wrong signature, and a header cut short.
    stream.Seek(0, 0);
    EXPECT_FALSE(ReadBmpHeader(&stream, &width, &height, &size));
    CStringStream truncated{CString(std::string_view(header).substr(0, header.size() - 2))};
    truncated.Seek(2, 0);
    EXPECT_FALSE(ReadBmpHeader(&truncated, &width, &height, &size));
    EXPECT_FALSE(ReadBmpHeader(nullptr, &width, &height, &size));
}

TEST_F(PathHelpersFilesTest, BitmapFilesLoadAsDibSectionsOfTheirOwnSizeOrTheOneAskedFor)
{
    BmpLayout layout;
    layout.lWidth = 3;
    layout.lHeight = -2;
    layout.wBitCount = 8;
    // Index 200 of the test colour table is red 200, green 55, blue 100.
    const std::string file = m_folder.WriteFile("eight.bmp", MakeBmp(layout, [](int, int) { return 200u; }));
    for (const SIZE size : {SIZE{0, 0}, SIZE{6, 4}})
    {
        const HBITMAP hBitmap = LoadBitmapFile(file.c_str(), size.cx, size.cy);
        ASSERT_NE(hBitmap, nullptr);
        BITMAP bitmap{};
        ASSERT_GT(GetObject(hBitmap, sizeof bitmap, &bitmap), 0);
        EXPECT_EQ(bitmap.bmWidth, size.cx ? size.cx : 3);
        EXPECT_EQ(bitmap.bmHeight, size.cy ? size.cy : 2);
        EXPECT_EQ(bitmap.bmBitsPixel, 24);
        ASSERT_NE(bitmap.bmBits, nullptr);
        const BYTE* pFirst = static_cast<const BYTE*>(bitmap.bmBits);
        EXPECT_EQ(RGB(pFirst[2], pFirst[1], pFirst[0]), RGB(200, 55, 100));
        DeleteObject(hBitmap);
    }
    EXPECT_EQ(
        LoadBitmapFile(
            m_folder.WriteFile("cut.bmp", MakeBmp(layout, [](int, int) { return 0u; }).substr(0, 40)).c_str(),
            0, 0),
        nullptr);
    EXPECT_EQ(LoadBitmapFile(nullptr, 0, 0), nullptr);
}
