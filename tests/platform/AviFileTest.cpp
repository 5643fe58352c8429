#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "platform/kits/AviFile.h"
#include "platform/kits/xImage.h"

namespace
{
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t Dword(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<size_t>(i)));
    return value;
}

uint16_t Word(const std::string& bytes, size_t at)
{
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes.at(at)) |
                                 static_cast<unsigned char>(bytes.at(at + 1)) << 8);
}

// A frame of 24-bit rows padded to 4 bytes, every byte a function of the frame and the offset.
std::vector<BYTE> Frame(int iWidth, int iHeight, int iFrame)
{
    std::vector<BYTE> bits(static_cast<size_t>(CAviFile::GetRowBytes(iWidth)) * static_cast<size_t>(iHeight));
    for (size_t i = 0; i < bits.size(); ++i)
        bits[i] = static_cast<BYTE>(i * 7 + static_cast<size_t>(iFrame) * 31);
    return bits;
}

// The position of the chunk or list whose four characters are the tag, searched from a position.
size_t Find(const std::string& bytes, const char* pszTag, size_t from = 0)
{
    return bytes.find(std::string(pszTag, 4), from);
}

TEST(AviFileTest, TheRateIsFramesPerSecondTimesAThousandTruncated)
{
    for (const auto& [fFramesPerSecond, dwRate] :
         {std::pair{1000.0f / 100, 10000u}, std::pair{1000.0f / 30, 33333u},
          std::pair{1000.0f / 1, 1000000u}})
        EXPECT_EQ(CAviFile("x", fFramesPerSecond).GetRate(), dwRate) << fFramesPerSecond;
}

TEST(AviFileTest, EveryChunkSizeAndOffsetAddsUp)
{
    CTemporaryFolder folder;
    const std::string path = (folder.Path() / "clip.avi").string();
    // A width of 5 pads every row of 15 bytes to 16.
    constexpr int W = 5;
    constexpr int H = 3;
    constexpr uint32_t FRAME = 16 * H;
    {
        CAviFile avi(path.c_str(), 1000.0f / 30);
        for (int f = 0; f < 3; ++f)
            ASSERT_TRUE(avi.AppendFrame(Frame(W, H, f).data(), W, H)) << avi.GetLastError().GetString();
        ASSERT_TRUE(avi.Close());
    }
    const std::string bytes = ReadBytes(path);
    ASSERT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(Dword(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 4), "AVI ");
    EXPECT_EQ(CAviFile::GetFileSize(3, W, H), bytes.size());

    ASSERT_EQ(bytes.substr(12, 4), "LIST");
    const uint32_t uHdrl = Dword(bytes, 16);
    EXPECT_EQ(bytes.substr(20, 4), "hdrl");
    const size_t avih = Find(bytes, "avih");
    ASSERT_EQ(avih, 24u);
    EXPECT_EQ(Dword(bytes, avih + 4), 56u);
    EXPECT_EQ(Dword(bytes, avih + 8), 30000u) << "microseconds per frame";
    EXPECT_EQ(Dword(bytes, avih + 8 + 12), 0x10u) << "has an index";
    EXPECT_EQ(Dword(bytes, avih + 8 + 16), 3u) << "total frames";
    EXPECT_EQ(Dword(bytes, avih + 8 + 24), 1u) << "one stream";
    EXPECT_EQ(Dword(bytes, avih + 8 + 32), static_cast<uint32_t>(W));
    EXPECT_EQ(Dword(bytes, avih + 8 + 36), static_cast<uint32_t>(H));

    const size_t strh = Find(bytes, "strh");
    ASSERT_NE(strh, std::string::npos);
    EXPECT_EQ(bytes.substr(strh + 8, 4), "vids");
    EXPECT_EQ(Dword(bytes, strh + 12), 0u) << "no compressor";
    EXPECT_EQ(Dword(bytes, strh + 8 + 20), 1000u) << "scale";
    EXPECT_EQ(Dword(bytes, strh + 8 + 24), 33333u) << "rate";
    EXPECT_EQ(Dword(bytes, strh + 8 + 32), 3u) << "length";
    EXPECT_EQ(Word(bytes, strh + 8 + 52), W);
    EXPECT_EQ(Word(bytes, strh + 8 + 54), H);

    const size_t strf = Find(bytes, "strf");
    ASSERT_NE(strf, std::string::npos);
    EXPECT_EQ(Dword(bytes, strf + 4), 40u);
    EXPECT_EQ(Dword(bytes, strf + 8), 40u);
    EXPECT_EQ(Dword(bytes, strf + 12), static_cast<uint32_t>(W));
    EXPECT_EQ(Dword(bytes, strf + 16), static_cast<uint32_t>(H)) << "bottom-up rows";
    EXPECT_EQ(Word(bytes, strf + 20), 1);
    EXPECT_EQ(Word(bytes, strf + 22), 24);
    EXPECT_EQ(Dword(bytes, strf + 24), 0u) << "BI_RGB";
    EXPECT_EQ(Dword(bytes, strf + 28), FRAME) << "rows padded to 4 bytes";

    const size_t movi = 20 + uHdrl;
    ASSERT_EQ(bytes.substr(movi, 4), "LIST");
    const uint32_t uMovi = Dword(bytes, movi + 4);
    ASSERT_EQ(bytes.substr(movi + 8, 4), "movi");
    EXPECT_EQ(uMovi, 4 + 3 * (8 + FRAME));

    const size_t idx1 = movi + 8 + uMovi;
    ASSERT_EQ(bytes.substr(idx1, 4), "idx1");
    EXPECT_EQ(Dword(bytes, idx1 + 4), 3u * 16);
    EXPECT_EQ(idx1 + 8 + 48, bytes.size());
    for (int f = 0; f < 3; ++f)
    {
        const size_t entry = idx1 + 8 + 16 * static_cast<size_t>(f);
        EXPECT_EQ(bytes.substr(entry, 4), "00db");
        EXPECT_EQ(Dword(bytes, entry + 4), 0x10u) << "key frame";
        const size_t chunk = movi + 8 + Dword(bytes, entry + 8);
        ASSERT_EQ(bytes.substr(chunk, 4), "00db") << f;
        EXPECT_EQ(Dword(bytes, chunk + 4), FRAME);
        EXPECT_EQ(Dword(bytes, entry + 12), FRAME);
        const std::vector<BYTE> expected = Frame(W, H, f);
        EXPECT_EQ(bytes.substr(chunk + 8, FRAME), std::string(expected.begin(), expected.end())) << f;
    }
}

TEST(AviFileTest, AFailureLeavesTheWriterFailed)
{
    CTemporaryFolder folder;
    const std::vector<BYTE> frame = Frame(4, 2, 0);
    CAviFile missing((folder.Path() / "no" / "clip.avi").string().c_str(), 10.0f);
    EXPECT_FALSE(missing.AppendFrame(frame.data(), 4, 2));
    EXPECT_EQ(missing.GetLastError(), CString("Unable to Create the Movie File"));
    EXPECT_FALSE(missing.AppendFrame(frame.data(), 4, 2));
    EXPECT_FALSE(missing.Close());

    const std::string path = (folder.Path() / "sizes.avi").string();
    CAviFile sizes(path.c_str(), 10.0f);
    ASSERT_TRUE(sizes.AppendFrame(frame.data(), 4, 2));
    EXPECT_FALSE(sizes.AppendFrame(frame.data(), 2, 4)) << "a frame of another size";
    EXPECT_FALSE(sizes.Close());

    CAviFile empty((folder.Path() / "empty.avi").string().c_str(), 10.0f);
    EXPECT_FALSE(empty.Close()) << "no frame, no file";
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "empty.avi"));
}

TEST(AviFileTest, AMotionJpegMovieHoldsOneJpegPictureAChunkThatDecodesToItsFrame)
{
    CTemporaryFolder folder;
    const std::string path = (folder.Path() / "mjpeg.avi").string();
    constexpr int W = 33;
    constexpr int H = 17;
    std::vector<std::vector<BYTE>> frames;
    {
        CAviFile avi(path.c_str(), 15.0f, true);
        for (int f = 0; f < 3; ++f)
        {
            // A flat grey of the frame's own level: JPEG keeps it within a step or two.
            frames.emplace_back(static_cast<size_t>(CAviFile::GetRowBytes(W)) * H,
                                static_cast<BYTE>(40 + 60 * f));
            ASSERT_TRUE(avi.AppendFrame(frames.back().data(), W, H)) << avi.GetLastError().GetString();
        }
        ASSERT_TRUE(avi.Close());
    }
    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(Dword(bytes, 4), bytes.size() - 8);
    const size_t strh = Find(bytes, "strh");
    EXPECT_EQ(bytes.substr(strh + 12, 4), "MJPG");
    const size_t strf = Find(bytes, "strf");
    EXPECT_EQ(bytes.substr(strf + 24, 4), "MJPG");
    const size_t movi = Find(bytes, "movi");
    ASSERT_NE(movi, std::string::npos);
    EXPECT_EQ(Dword(bytes, movi - 4), Find(bytes, "idx1") - movi) << "the movi list holds every padded chunk";
    size_t at = movi + 4;
    const size_t idx1 = Find(bytes, "idx1");
    EXPECT_EQ(Dword(bytes, idx1 + 4), 3u * 16u);
    for (int f = 0; f < 3; ++f)
    {
        ASSERT_EQ(bytes.substr(at, 4), "00dc") << f;
        const uint32_t uBytes = Dword(bytes, at + 4);
        // The index names the chunk at its offset from the movi list's type, with its size.
        EXPECT_EQ(bytes.substr(idx1 + 8 + 16 * static_cast<size_t>(f), 4), "00dc");
        EXPECT_EQ(Dword(bytes, idx1 + 8 + 16 * static_cast<size_t>(f) + 8), at - movi);
        EXPECT_EQ(Dword(bytes, idx1 + 8 + 16 * static_cast<size_t>(f) + 12), uBytes);
        CxImage picture;
        ASSERT_TRUE(
            picture.Decode(reinterpret_cast<const BYTE*>(bytes.data() + at + 8), uBytes, CXIMAGE_FORMAT_JPG))
            << f;
        EXPECT_EQ(picture.GetWidth(), static_cast<DWORD>(W));
        EXPECT_EQ(picture.GetHeight(), static_cast<DWORD>(H));
        EXPECT_NEAR(picture.GetBits(H / 2)[3 * (W / 2)], frames[static_cast<size_t>(f)][0], 3) << f;
        at += 8 + ((uBytes + 1) & ~1u);
    }
    EXPECT_EQ(at, idx1);
}
} // namespace
