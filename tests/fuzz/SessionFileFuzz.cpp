#include <memory>
#include <string>
#include <string_view>

#include "files/ZoltSessionFile.h"
#include "foundation/Base64.h"
#include "fuzz/FuzzTarget.h"
#include "platform/kits/xImage.h"

// The session reader as opening a session and the browser's preview use it: the text, its entries
// and their names, the folder it names, the profile groups and the preview picture.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size)
{
    const CString text(std::string_view(reinterpret_cast<const char*>(pData), size));
    ReadWatched(size,
                [&]
                {
                    CZoltSessionFile session("/data/run.zolt");
                    if (session.ReadFromSessionText(text) != 0)
                        return;
                    for (const CZoltSessionFile::Entry_t& entry : session.GetEntries())
                        IsPlainSessionName(entry.strName);
                    session.GetPlainNames();
                    ResolveSessionFolder(
                        session.GetString(CZoltSessionFile::SECTION_GENERAL, CZoltSessionFile::KEY_DIRECTORY),
                        "/data");
                    session.GetProfileGroups();
                    std::unique_ptr<CxImage> pPreview(session.CreatePreview());
                });
    return 0;
}

std::vector<FuzzSeed_t> FuzzSeeds()
{
    CZoltSessionFile session("/data/run.zolt");
    session.SetString("General", "Directory for files", "run_files\\");
    session.SetString("General", "Comments", "two\r\nlines");
    session.SetString("General", "Version", "1.0");
    session.SetString("Images", "View 0 name", "scan.stp");
    session.SetString("Images", "View 0 placement", "44, 0, 1, -1, -1, -1, -1, 12, 34, 132, 174");
    session.SetString("Images", "View 5 name", "scan1.stp");
    session.SetString("Images", "View 5 placement", "44, 0, 1, -1, -1, -1, -1, 0, 0, 406, 426");
    session.SetString("Preview", "Preview data format", "base64/jpg");
    CxImage picture;
    BYTE* pBytes = nullptr;
    long size = 0;
    if (picture.Create(16, 8) && picture.Encode(pBytes, size, CXIMAGE_FORMAT_JPG))
    {
        session.SetString("Preview", "Preview data", Base64Encode(pBytes, static_cast<int>(size)));
        CxImage::FreeMemory(pBytes);
    }
    session.SetString("Multiple profiles", "Number of groups", "2");
    session.SetString("Multiple profiles", "Group 0",
                      "File 0 : scan.stp; Layer 0 : 3; File 1 : scan1.stp; Layer 1 : 3;");
    session.SetString("Multiple profiles", "Group 1", "File 0 : scan.stp; Layer 0 : 4;");
    CString written;
    session.BuildText(&written);
    return {{"session", std::string(written.GetString(), static_cast<std::size_t>(written.GetLength()))},
            {"hostile", "[General]\r\nDirectory for files: D:\\x\\\r\n[Images]\r\nView 0 name: ../x.stp\r\n"
                        "View 0 placement: 1, 2\r\nView 99999999 name: a\r\n"}};
}
