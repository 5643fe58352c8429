#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "common/TemporaryFolder.h"
#include "platform/win/CodePage.h"
#include "platform/win/ShellStream.h"

namespace
{
constexpr DWORD READ_MODE = STGM_READ | STGM_SHARE_DENY_WRITE;

class ShellStreamTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.IsValid()); }

    CTemporaryFolder m_folder;
};

CString NameOf(IStream* stream)
{
    STATSTG stat{};
    if (FAILED(stream->Stat(&stat, STATFLAG_DEFAULT)) || !stat.pwcsName)
        return CString();
    const CString name = Utf16ToAnsi(stat.pwcsName);
    CoTaskMemFree(stat.pwcsName);
    return name;
}
} // namespace

TEST_F(ShellStreamTest, ReadsSeeksAndReportsSizeAndName)
{
    const std::string path = m_folder.WriteFile("data.bin", "0123456789");
    IStream* stream = nullptr;
    ASSERT_EQ(SHCreateStreamOnFileA(path.c_str(), READ_MODE, &stream), S_OK);
    ASSERT_NE(stream, nullptr);

    char buffer[16] = {};
    ULONG read = 0;
    EXPECT_EQ(stream->Read(buffer, 4, &read), S_OK);
    EXPECT_EQ(read, 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");

    ULARGE_INTEGER position{};
    EXPECT_EQ(stream->Seek(LARGE_INTEGER{-3}, STREAM_SEEK_END, &position), S_OK);
    EXPECT_EQ(position.QuadPart, 7u);
    EXPECT_EQ(stream->Read(buffer, 16, &read), S_OK);
    EXPECT_EQ(read, 3u);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(stream->Read(buffer, 16, &read), S_OK);
    EXPECT_EQ(read, 0u);

    EXPECT_EQ(stream->Seek(LARGE_INTEGER{-2}, STREAM_SEEK_CUR, &position), S_OK);
    EXPECT_EQ(position.QuadPart, 8u);
    EXPECT_EQ(stream->Seek(LARGE_INTEGER{-9}, STREAM_SEEK_CUR, &position), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream->Seek(LARGE_INTEGER{0}, 7, nullptr), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream->Seek(LARGE_INTEGER{100}, STREAM_SEEK_SET, &position), S_OK);
    EXPECT_EQ(stream->Read(buffer, 4, &read), S_OK);
    EXPECT_EQ(read, 0u);

    STATSTG stat{};
    EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, 10u);
    EXPECT_EQ(stat.pwcsName, nullptr);
    EXPECT_EQ(NameOf(stream), CString(path.c_str()));
    EXPECT_EQ(stream->Release(), 0u);
}

TEST_F(ShellStreamTest, RefusesWhatItCannotOpenForReading)
{
    IStream* stream = reinterpret_cast<IStream*>(1);
    const std::string missing = (m_folder.Path() / "missing.bin").string();
    EXPECT_EQ(SHCreateStreamOnFileA(missing.c_str(), READ_MODE, &stream), STG_E_FILENOTFOUND);
    EXPECT_EQ(stream, nullptr);
    EXPECT_TRUE(FAILED(SHCreateStreamOnFileA(m_folder.Path().string().c_str(), READ_MODE, &stream)));
    EXPECT_TRUE(FAILED(SHCreateStreamOnFileA("", READ_MODE, &stream)));
    EXPECT_EQ(SHCreateStreamOnFileA(missing.c_str(), READ_MODE, nullptr), E_POINTER);

    const std::string path = m_folder.WriteFile("data.bin", "x");
    constexpr DWORD STGM_WRITE = 0x00000001u;
    EXPECT_EQ(SHCreateStreamOnFileA(path.c_str(), STGM_WRITE, &stream), STG_E_INVALIDFLAG);
    EXPECT_EQ(stream, nullptr);
}

TEST_F(ShellStreamTest, AFifoIsRefusedWithoutWaitingForAWriter)
{
    const std::string fifo = (m_folder.Path() / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    IStream* stream = nullptr;
    EXPECT_TRUE(FAILED(SHCreateStreamOnFileA(fifo.c_str(), READ_MODE, &stream)));
    EXPECT_EQ(stream, nullptr);
}

TEST_F(ShellStreamTest, WindowsLatinNamesAreFileSystemUtf8)
{
    const std::filesystem::path file = m_folder.Path() / std::filesystem::path(u8"5 \u00B5m.txt");
    std::ofstream(file, std::ios::binary) << "abc";
    const CString path = Utf8ToAnsi((m_folder.Path().string() + "/5 \xC2\xB5m.txt"));
    ASSERT_EQ(path.Right(8), CString("5 \xB5m.txt"));
    IStream* stream = nullptr;
    ASSERT_EQ(SHCreateStreamOnFileA(path, READ_MODE, &stream), S_OK);
    EXPECT_EQ(NameOf(stream), path);
    stream->Release();
}

TEST_F(ShellStreamTest, ReadsBeyondFourGibibytes)
{
    // A sparse file: the marker stands past every 32-bit offset.
    const std::filesystem::path file = m_folder.Path() / "large.bin";
    constexpr ULONGLONG MARKER_AT = 4'500'000'000ull;
    {
        std::ofstream out(file, std::ios::binary);
        out.seekp(static_cast<std::streamoff>(MARKER_AT));
        out << "marker";
    }
    IStream* stream = nullptr;
    ASSERT_EQ(SHCreateStreamOnFileA(file.string().c_str(), READ_MODE, &stream), S_OK);
    STATSTG stat{};
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, MARKER_AT + 6);
    ULARGE_INTEGER position{};
    ASSERT_EQ(stream->Seek(LARGE_INTEGER{static_cast<LONGLONG>(MARKER_AT)}, STREAM_SEEK_SET, &position),
              S_OK);
    char buffer[8] = {};
    ULONG read = 0;
    EXPECT_EQ(stream->Read(buffer, 8, &read), S_OK);
    EXPECT_EQ(std::string(buffer, read), "marker");
    stream->Release();
}
