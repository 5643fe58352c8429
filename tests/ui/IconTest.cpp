#include <gtest/gtest.h>

#include <QBuffer>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>

#include <string>
#include <vector>

#include "common/GuiTest.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/IconData.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/win/Module.h"
#include "resources/Resource.h"

namespace
{
constexpr DWORD VERSION = 0x00030000;
constexpr int IDI_GREEN = 208;
constexpr DWORD MAX_ANIMATION_WAIT_MS = 5000;

using Bytes = std::vector<BYTE>;

void AppendDword(Bytes& bytes, DWORD dwValue)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<BYTE>(dwValue >> (8 * i)));
}

void AppendWord(Bytes& bytes, WORD wValue)
{
    bytes.push_back(static_cast<BYTE>(wValue));
    bytes.push_back(static_cast<BYTE>(wValue >> 8));
}

Bytes Chunk(const char* pszId, const Bytes& data)
{
    Bytes bytes(pszId, pszId + 4);
    AppendDword(bytes, static_cast<DWORD>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    if (data.size() % 2)
        bytes.push_back(0);
    return bytes;
}

Bytes Png(QRgb colour, int nSize)
{
    QImage image(nSize, nSize, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Bytes(data.begin(), data.end());
}

// A cursor file (.cur) of one PNG image with its hot spot.
Bytes CursorFile(QRgb colour, int nSize, WORD wHotX, WORD wHotY)
{
    const Bytes png = Png(colour, nSize);
    Bytes bytes;
    AppendWord(bytes, 0);
    AppendWord(bytes, 2);
    AppendWord(bytes, 1);
    bytes.push_back(static_cast<BYTE>(nSize));
    bytes.push_back(static_cast<BYTE>(nSize));
    bytes.push_back(0);
    bytes.push_back(0);
    AppendWord(bytes, wHotX);
    AppendWord(bytes, wHotY);
    AppendDword(bytes, static_cast<DWORD>(png.size()));
    AppendDword(bytes, 22);
    bytes.insert(bytes.end(), png.begin(), png.end());
    return bytes;
}

const QRgb FRAME_COLOURS[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};

struct AniForm_t
{
    DWORD dwFrames = 3;
    DWORD dwSteps = 0;
    DWORD dwRate = 1;
    DWORD dwFlags = 1;
    std::vector<DWORD> arrSequence;
    std::vector<DWORD> arrRates;
    int nIconChunks = 3;
};

Bytes Ani(const AniForm_t& form)
{
    Bytes header;
    for (DWORD dwValue : {36u, form.dwFrames, form.dwSteps, 16u, 16u, 32u, 1u, form.dwRate, form.dwFlags})
        AppendDword(header, dwValue);
    Bytes body{'A', 'C', 'O', 'N'};
    const Bytes anih = Chunk("anih", header);
    body.insert(body.end(), anih.begin(), anih.end());
    for (const auto& [pszId, arrValues] :
         {std::pair{"rate", form.arrRates}, std::pair{"seq ", form.arrSequence}})
    {
        if (arrValues.empty())
            continue;
        Bytes data;
        for (DWORD dwValue : arrValues)
            AppendDword(data, dwValue);
        const Bytes chunk = Chunk(pszId, data);
        body.insert(body.end(), chunk.begin(), chunk.end());
    }
    Bytes list{'f', 'r', 'a', 'm'};
    for (int i = 0; i < form.nIconChunks; ++i)
    {
        const Bytes icon = Chunk("icon", CursorFile(FRAME_COLOURS[i % 3], 16, 3, 5));
        list.insert(list.end(), icon.begin(), icon.end());
    }
    const Bytes frames = Chunk("LIST", list);
    body.insert(body.end(), frames.begin(), frames.end());
    return Chunk("RIFF", body);
}

HICON FromBytes(const Bytes& bytes, BOOL fIcon = FALSE)
{
    return CreateIconFromResource(bytes.data(), static_cast<DWORD>(bytes.size()), fIcon, VERSION);
}

QRgb ShownColour()
{
    const QCursor* pCursor = QGuiApplication::overrideCursor();
    return pCursor ? pCursor->pixmap().toImage().pixel(8, 8) : 0;
}

class IconTest : public GuiTest
{
protected:
    void TearDown() override
    {
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        GuiTest::TearDown();
    }
};
} // namespace

TEST_F(IconTest, AnIconResourceLoadsAtTheAskedSizeAndIsDestroyedOnce)
{
    const auto hIcon = static_cast<HICON>(
        LoadImage(nullptr, MAKEINTRESOURCEA(IDI_GREEN), IMAGE_ICON, 21, 14, LR_DEFAULTCOLOR));
    ASSERT_NE(nullptr, hIcon);
    SIZE size{};
    ASSERT_TRUE(GetIconSize(hIcon, &size));
    EXPECT_EQ(21, size.cx);
    EXPECT_EQ(14, size.cy);
    // The program's green lamp.
    const QColor centre = LookUpIcon(hIcon)->arrFrames.front().image.pixelColor(10, 7);
    EXPECT_GT(centre.green(), 2 * centre.red());
    EXPECT_TRUE(DestroyIcon(hIcon));
    EXPECT_FALSE(DestroyIcon(hIcon));
    EXPECT_FALSE(GetIconSize(hIcon, &size));

    // Size 0 takes the largest image's own size.
    const auto hOwnSize = static_cast<HICON>(
        LoadImage(nullptr, MAKEINTRESOURCEA(IDI_GREEN), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
    ASSERT_TRUE(GetIconSize(hOwnSize, &size));
    EXPECT_EQ(48, size.cx);
    DestroyIcon(hOwnSize);

    EXPECT_EQ(nullptr, LoadImage(nullptr, MAKEINTRESOURCEA(4711), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    EXPECT_EQ(nullptr,
              LoadImage(nullptr, MAKEINTRESOURCEA(IDI_GREEN), IMAGE_BITMAP, 16, 16, LR_DEFAULTCOLOR));
    EXPECT_FALSE(DestroyIcon(nullptr));
    EXPECT_FALSE(DestroyIcon(LoadCursor(nullptr, IDC_WAIT)));
}

TEST_F(IconTest, TheDesktopsMessageIconsAreSharedBigIconsOfTheirOwn)
{
    std::vector<HICON> arrIcons;
    for (const LPCSTR name : {IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK})
    {
        const HICON hIcon = LoadIcon(nullptr, name);
        ASSERT_NE(nullptr, hIcon);
        SIZE size{};
        ASSERT_TRUE(GetIconSize(hIcon, &size));
        EXPECT_EQ(GetSystemMetrics(SM_CXICON), size.cx);
        EXPECT_EQ(GetSystemMetrics(SM_CYICON), size.cy);
        EXPECT_EQ(hIcon, LoadIcon(nullptr, name));
        EXPECT_FALSE(DestroyIcon(hIcon));
        for (const HICON hOther : arrIcons)
            EXPECT_NE(hOther, hIcon);
        arrIcons.push_back(hIcon);
    }
}

TEST_F(IconTest, AnAnimatedCursorKeepsItsFramesHotSpotAndSteps)
{
    AniForm_t form;
    form.dwSteps = 4;
    form.arrSequence = {0, 2, 1, 2};
    form.arrRates = {6, 12, 3, 60};
    const HCURSOR hCursor = FromBytes(Ani(form));
    ASSERT_NE(nullptr, hCursor);
    const HICON__* pCursor = LookUpIcon(hCursor);
    ASSERT_EQ(3u, pCursor->arrFrames.size());
    EXPECT_EQ(FRAME_COLOURS[2], pCursor->arrFrames[2].image.pixel(0, 0));
    EXPECT_EQ(3, pCursor->arrFrames[0].ptHotSpot.x);
    EXPECT_EQ(5, pCursor->arrFrames[0].ptHotSpot.y);
    EXPECT_EQ((std::vector<int>{0, 2, 1, 2}), pCursor->arrStepFrames);
    EXPECT_EQ((std::vector<DWORD>{100, 200, 50, 1000}), pCursor->arrStepMilliseconds);
    EXPECT_TRUE(pCursor->bCursor);
    EXPECT_TRUE(DestroyIcon(hCursor));

    // Without sequence and rates the frames run in order at the header's rate.
    const HCURSOR hPlain = FromBytes(Ani(AniForm_t{}));
    ASSERT_NE(nullptr, hPlain);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), LookUpIcon(hPlain)->arrStepFrames);
    EXPECT_EQ((std::vector<DWORD>{16, 16, 16}), LookUpIcon(hPlain)->arrStepMilliseconds);
    DestroyIcon(hPlain);

    // One image alone makes an icon.
    const Bytes png = Png(FRAME_COLOURS[0], 8);
    const HICON hIcon = FromBytes(png, TRUE);
    ASSERT_NE(nullptr, hIcon);
    EXPECT_FALSE(LookUpIcon(hIcon)->bCursor);
    DestroyIcon(hIcon);
}

TEST_F(IconTest, EveryCutOfAnAnimatedCursorGivesNull)
{
    AniForm_t form;
    form.dwSteps = 3;
    form.arrSequence = {2, 1, 0};
    const Bytes bytes = Ani(form);
    const HCURSOR hWhole = FromBytes(bytes);
    ASSERT_NE(nullptr, hWhole);
    DestroyIcon(hWhole);
    for (size_t nSize = 0; nSize < bytes.size(); ++nSize)
    {
        // A copy of exactly the cut length lets the sanitizer see any read past it.
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(nSize));
        EXPECT_EQ(nullptr, CreateIconFromResource(cut.data(), static_cast<DWORD>(nSize), FALSE, VERSION))
            << nSize;
    }
}

TEST_F(IconTest, ADamagedAnimatedCursorGivesNull)
{
    const auto Damaged = [](auto change)
    {
        AniForm_t form;
        change(form);
        return FromBytes(Ani(form));
    };
    EXPECT_EQ(nullptr, Damaged([](AniForm_t& form) { form.dwFrames = 4; }));
    EXPECT_EQ(nullptr, Damaged([](AniForm_t& form) { form.nIconChunks = 2; }));
    EXPECT_EQ(nullptr, Damaged([](AniForm_t& form) { form.dwFlags = 0; }));
    EXPECT_EQ(nullptr, Damaged([](AniForm_t& form) { form.dwFrames = 0; }));
    EXPECT_EQ(nullptr, Damaged(
                           [](AniForm_t& form)
                           {
                               form.dwSteps = 2;
                               form.arrSequence = {0, 3};
                           }));
    EXPECT_EQ(nullptr, Damaged(
                           [](AniForm_t& form)
                           {
                               form.dwSteps = 2;
                               form.arrSequence = {0, 1, 2};
                           }));
    EXPECT_EQ(nullptr, Damaged([](AniForm_t& form) { form.arrRates = {1, 2}; }));
    EXPECT_EQ(nullptr, Damaged([](AniForm_t& form) { form.dwSteps = 5; }));

    Bytes bytes = Ani(AniForm_t{});
    // A chunk that claims more than the form holds.
    Bytes longChunk = bytes;
    longChunk[16] = 0xFF;
    EXPECT_EQ(nullptr, FromBytes(longChunk));
    // A form that claims more than the bytes hold.
    Bytes longForm = bytes;
    longForm[7] = 0x7F;
    EXPECT_EQ(nullptr, FromBytes(longForm));
    // A frame whose image is no PNG.
    Bytes badImage = bytes;
    const std::string strBytes(badImage.begin(), badImage.end());
    badImage[strBytes.find("PNG") + 1] = 'X';
    EXPECT_EQ(nullptr, FromBytes(badImage));
    EXPECT_EQ(nullptr,
              CreateIconFromResource(bytes.data(), static_cast<DWORD>(bytes.size()), FALSE, 0x00020000));
    EXPECT_EQ(nullptr, CreateIconFromResource(nullptr, 100, FALSE, VERSION));
    // An animated cursor is no icon.
    EXPECT_EQ(nullptr, FromBytes(bytes, TRUE));
}

TEST_F(IconTest, SetCursorRunsTheFramesAndGivesTheCursorShownBefore)
{
    AniForm_t form;
    form.dwFrames = 2;
    form.nIconChunks = 2;
    const HCURSOR hAnimated = FromBytes(Ani(form));
    ASSERT_NE(nullptr, hAnimated);
    const HCURSOR hArrow = LoadCursor(nullptr, IDC_ARROW);
    const HCURSOR hWait = LoadCursor(nullptr, IDC_WAIT);
    ASSERT_NE(nullptr, hArrow);
    EXPECT_EQ(hWait, LoadCursor(nullptr, IDC_WAIT));
    EXPECT_EQ(nullptr, LoadCursor(nullptr, MAKEINTRESOURCEA(32515)));

    EXPECT_EQ(hArrow, SetCursor(hWait));
    ASSERT_NE(nullptr, QGuiApplication::overrideCursor());
    EXPECT_EQ(Qt::WaitCursor, QGuiApplication::overrideCursor()->shape());
    EXPECT_EQ(hWait, SetCursor(hAnimated));
    EXPECT_EQ(hAnimated, GetCursor());
    EXPECT_EQ(FRAME_COLOURS[0], ShownColour());
    EXPECT_TRUE(PumpMessagesUntil([] { return ShownColour() == FRAME_COLOURS[1]; }, MAX_ANIMATION_WAIT_MS));
    EXPECT_TRUE(PumpMessagesUntil([] { return ShownColour() == FRAME_COLOURS[0]; }, MAX_ANIMATION_WAIT_MS));

    // Destroyed while shown, the cursor stays at its frame.
    DestroyIcon(hAnimated);
    PumpPendingMessages();
    EXPECT_EQ(hAnimated, SetCursor(nullptr));
    EXPECT_EQ(Qt::BlankCursor, QGuiApplication::overrideCursor()->shape());
    EXPECT_EQ(nullptr, SetCursor(hArrow));
    EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());
}

TEST_F(IconTest, TheProgramsOwnCursorsAreSharedPicturesWithTheirHotSpotsAndAClearGround)
{
    const struct
    {
        UINT nId;
        POINT ptHotSpot;
    } cursors[] = {
        {IDC_CURSOR_HAND_OPENED, {16, 15}},
        {IDC_CURSOR_CROSS, {16, 16}},
        {IDC_CURSOR_HAND_CIRCLE, {8, 8}},
        {IDC_CURSOR_HAND_CROSS, {8, 8}},
    };
    for (const auto& cursor : cursors)
    {
        SCOPED_TRACE(cursor.nId);
        const HCURSOR hCursor = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCEA(cursor.nId));
        ASSERT_NE(nullptr, hCursor);
        EXPECT_EQ(hCursor, LoadCursor(nullptr, MAKEINTRESOURCEA(cursor.nId)));
        EXPECT_FALSE(DestroyIcon(hCursor));
        const HICON__::Frame_t& frame = LookUpIcon(hCursor)->arrFrames.front();
        EXPECT_EQ(32, frame.image.width());
        EXPECT_EQ(cursor.ptHotSpot.x, frame.ptHotSpot.x);
        EXPECT_EQ(cursor.ptHotSpot.y, frame.ptHotSpot.y);
        // The corner lets the image show through; the picture itself is white with a black edge.
        EXPECT_EQ(0, qAlpha(frame.image.pixel(31, 0)));
        int iWhite = 0;
        int iBlack = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
            {
                const QRgb pixel = frame.image.pixel(x, y);
                iWhite += pixel == qRgb(255, 255, 255) ? 1 : 0;
                iBlack += pixel == qRgb(0, 0, 0) ? 1 : 0;
            }
        EXPECT_GT(iWhite, 40);
        EXPECT_GT(iBlack, 40);
    }
    // A number without a cursor resource gives none.
    EXPECT_EQ(nullptr, LoadCursor(nullptr, MAKEINTRESOURCEA(IDI_GREEN)));
}
