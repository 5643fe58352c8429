#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelInputPrimary.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ViewerSettings.h"
#include "bench/files/RawFiles.h"
#include "common/TemporaryFolder.h"
#include "data/ImageSTMAcquired.h"

namespace
{
constexpr int CHANNELS = 8;
constexpr int POINTS = 1024;

// A document with 8 channels of 1024 x 1024 counts in both directions, each shown in a view of
// the first channels viewer marked for saving; the files overwrite those of the last round.
class CSavingDocument
{
public:
    CSavingDocument()
    {
        m_options.SetFolder(m_folder.Path().string().c_str());
        SetSavingOptions(&m_options);
        CChannelsViewerSettings* pLayout = m_doc.m_pChannelsViewerManager->GetSettings(1);
        pLayout->SetNumberOfViews(CHANNELS);
        for (int i = 0; i < CHANNELS; ++i)
        {
            CString name;
            name.Format("Channel %d", i + 1);
            CChannelsManagerInput& inputs = *m_doc.GetChannelsManagerInput();
            inputs.AddPrimary(std::make_unique<CChannelInputPrimary>(name, PRIMARY_GROUP_STANDARD, i, i,
                                                                     i + 1, false, i + 1));
            m_arrChannels.push_back(std::make_unique<CChannelInput>());
            m_arrChannels.back()->SetNameAndPrimary(name, inputs.GetPrimaryChannelByIndex(i));
            for (const bool bForward : {true, false})
            {
                auto* pImage = new CImageSTMAcquired(bForward, 0);
                pImage->SetSize(POINTS, POINTS);
                for (int r = 0; r < POINTS; ++r)
                    for (int c = 0; c < POINTS; ++c)
                        pImage->m_mxData[r][c] = static_cast<short>((r * 31 + c * 7 + i) & 0x7FFF);
                pImage->SetAcquisitionPrimaryChannel(name);
                (bForward ? m_doc.m_ppDataFwd : m_doc.m_ppDataBck)[i] = pImage;
            }
            CViewerSettings* pView = pLayout->GetView(i);
            pView->SetSave(true);
            pView->GetChannelSettings(0)->SetChannel(m_arrChannels.back().get());
            pView->GetChannelSettings(0)->SetDirection(VIEWER_DIRECTION_BOTH);
        }
        SetDADoc(&m_doc);
        CDADoc::s_bOverwriteWithoutAsking = true;
    }
    ~CSavingDocument()
    {
        SetDADoc(nullptr);
        SetSavingOptions(nullptr);
    }
    bool Save()
    {
        m_options.SetNumber("0000");
        return m_doc.SaveAcquiredChannels(false, nullptr);
    }
    // The files of one save, as the yardstick writes them.
    std::vector<std::pair<std::string, std::string>> ReadFiles() const
    {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
            files.emplace_back(
                entry.path().string() + ".raw",
                ReadWholeFile(entry.path().string(), std::filesystem::file_size(entry.path())));
        return files;
    }

private:
    CTemporaryFolder m_folder;
    CSavingOptions m_options;
    CDADoc m_doc;
    std::vector<std::unique_ptr<CChannelInput>> m_arrChannels;
};

template <class TWrite> void MeasureSave(benchmark::State& state, TWrite write)
{
    CSavingDocument document;
    if (!document.Save())
    {
        state.SkipWithError("the first save failed");
        return;
    }
    const auto files = document.ReadFiles();
    if (files.size() != 2 * CHANNELS)
    {
        state.SkipWithError("not every image was saved");
        return;
    }
    MeasureAgainstYardstick(
        state, [&] { return document.Save(); },
        [&]
        {
            for (const auto& [path, bytes] : files)
                if (!write(path, bytes))
                    return false;
            return true;
        });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * CHANNELS * POINTS * POINTS * 2);
}

// Against the same bytes saved through a temporary file and synced, as the save writes them.
void BM_SaveAcquiredChannelsAgainstSyncedWrites(benchmark::State& state)
{
    MeasureSave(state, SaveRawFile);
}

// Against a plain write of the same bytes that the disk may take later.
void BM_SaveAcquiredChannelsAgainstPlainWrites(benchmark::State& state)
{
    MeasureSave(state, WriteRawFile);
}
} // namespace

BENCHMARK(BM_SaveAcquiredChannelsAgainstSyncedWrites)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveAcquiredChannelsAgainstPlainWrites)->Unit(benchmark::kMillisecond)->UseRealTime();
