#include "fuzz/FuzzDataSet.h"

#include <cstddef>
#include <vector>

#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "files/SpectroscopyImagingBuilder.h"

namespace
{
class CFuzzDataSet : public CSpectroscopyImagingBuilder
{
public:
    bool SetSize(int rows, int columns, int nImages) override
    {
        m_size[0] = rows;
        m_size[1] = columns;
        m_size[2] = nImages;
        m_values.assign(static_cast<std::size_t>(rows) * columns * nImages, 0.0f);
        return true;
    }
    void SetMeasure(const char*, const CMeasure&) override {}
    void SetText(const char*, const CString&) override {}
    void SetInteger(const char*, int) override {}
    void SetMeasureList(const char*, const std::vector<double>&, const CString&) override {}
    void SetImageMaxMin(int, int, int) override {}
    void SetDataValue(int column, int row, int iImage, double lfValue, bool) override
    {
        m_values.at((static_cast<std::size_t>(iImage) * m_size[0] + row) * m_size[1] + column) =
            static_cast<float>(lfValue);
    }
    void ConvertRawToUnits() override {}
    void SetTopographyImage(const CImageSTM&) override {}
    CGraph* ReleaseGraph() override { return new CGraph; }

private:
    int m_size[3] = {};
    std::vector<float> m_values;
};
} // namespace

std::unique_ptr<CSpectroscopyImagingBuilder> MakeFuzzDataSet(int)
{
    return std::make_unique<CFuzzDataSet>();
}
