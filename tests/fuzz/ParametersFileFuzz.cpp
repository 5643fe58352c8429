#include <string>
#include <string_view>

#include "foundation/DateTime.h"
#include "foundation/ParametersFile.h"
#include "foundation/StringStream.h"
#include "fuzz/FuzzTarget.h"

// The parameters-file reader, and every typed reading of every entry it made, as the settings files
// and the headers of the graphs are read; then the text written back is read again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size)
{
    const CString text(std::string_view(reinterpret_cast<const char*>(pData), size));
    ReadWatched(size,
                [&]
                {
                    CParametersFile file;
                    CStringStream stream(text);
                    file.ReadFromStream(&stream);
                    for (int i = 0; i < file.m_arrSections.GetSize(); ++i)
                    {
                        const CString section = file.m_arrSections[i];
                        const CString key = file.m_arrKeys[i];
                        file.GetNumber(section, key);
                        file.GetBool(section, key);
                        file.GetRealPoint(section, key);
                        file.GetRealPointWithUnits(section, key);
                        bool bUnitMissing = false;
                        file.GetMeasure(section, key, &bUnitMissing);
                        file.GetDateTime(section, key);
                        file.GetColor(section, key);
                        file.GetRealRect(section, key);
                    }
                    CString written;
                    file.BuildText(&written);
                    CParametersFile again;
                    again.ReadFromText(written);
                });
    return 0;
}

std::vector<FuzzSeed_t> FuzzSeeds()
{
    CParametersFile file;
    file.SetNumber("General Info", "Number of rows", 256);
    file.SetInt("General Info", "Number of columns", -3);
    file.SetBool("General Info", "Scan forward", true);
    file.SetMeasure("Control", "Bias", CMeasure(-0.25, "V"));
    file.SetRealPoint("Control", "Offset", 1.5, -2e-9);
    file.SetIntPoint("Control", "Pixel", 3, 4);
    file.SetRealRect("View", "Zoom", CRealRect(0.1, 0.2, 0.9, 1.0));
    file.SetColor("View", "Background", 0x00336699);
    file.SetDateTime("General Info", "Date", CDateTime(SYSTEMTIME{2004, 7, 3, 15, 12, 30, 45, 0}));
    file.SetString("Comments", "Text", "two\r\nlines with a \\ backslash and \xB5m");
    CString written;
    file.BuildText(&written);
    return {{"settings", std::string(written.GetString(), static_cast<std::size_t>(written.GetLength()))},
            {"hand-written",
             "Title line before any section\n[ Scan ]\nkey = value\n  Spaced key :  (1, 2 nm)\n"
             "[Scan]\r\nkey: again\r\nno separator\r\n:empty key\r\n[]\r\n[Last]\rcr: only\r"}};
}
