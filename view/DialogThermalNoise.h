#pragma once

#include <array>
#include <memory>

#include "controls/DialogResizing.h"
#include "controls/NumericColorEdit.h"
#include "data/ButtonPreview.h"

class CImageSTM;

// "Thermal Noise Calibration": a cantilever calibrated from two images of its thermal motion,
// one taken with the detection laser on and one with it off. From their spectra the force
// constant follows from a contact calibration factor, or the factor from a force constant, with
// the dynamic calibration factor in both cases. The images are the dialog's copies; it writes no
// settings and no files. The temperature and force constant of the last closing open the next
// one, for the program's run.
class CDialogThermalNoise : public CDialogResizing
{
public:
    static constexpr const char* CAPTION = "Thermal Noise Calibration";
    static constexpr const char* MESSAGE_NO_CONTACT_FACTOR =
        "A valid Contact Calibration Factor must be provided to calculate Cantilever Force Constant";
    static constexpr const char* MESSAGE_NO_FORCE_CONSTANT =
        "A valid Cantilever Force Constant must be provided to calculate Contact Calibration Factor";
    static constexpr const char* MESSAGE_SELECT_IMAGES = "Please, select %d images.";
    static constexpr const char* MESSAGE_SAME_SIZE = "All images must have the same size.";
    static constexpr const char* MESSAGE_NOT_COMPUTED =
        "The calibration could not be computed from these images: they show no difference of noise, or "
        "their gains, temperature or line frequency give no number.";
    static constexpr int LASER_ON = 0;
    static constexpr int LASER_OFF = 1;

    explicit CDialogThermalNoise(CWnd* pParent);
    ~CDialogThermalNoise() override;

    const char* GetRuntimeClassName() const override { return "CDialogThermalNoise"; }

    const CImageSTM* GetImage(int iSlot) const { return m_images[static_cast<std::size_t>(iSlot)].get(); }
    // Copies the image into the slot (null empties it).
    void SetImage(int iSlot, const CImageSTM* pImage);
    // The values the next opening starts with.
    static double& LastTemperature();
    static double& LastForceConstant();

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnSelectLaserOn();
    void OnSelectLaserOff();
    void OnCalculateForceConstant();
    void OnCalculateContactFactor();

    DECLARE_MESSAGE_MAP()

private:
    // Exactly two open images of one size and channel, one of them taken with the laser on.
    void PairOpenImages();
    void Select(int iSlot);
    void Calculate(bool bComputeK);
    void Show(CNumericColorEdit& edit, double lfValue);

    std::array<std::unique_ptr<CImageSTM>, 2> m_images;
    std::array<CButtonPreview, 2> m_previews;
    CNumericColorEdit m_editTemperature;
    CNumericColorEdit m_editForceConstant;
    CNumericColorEdit m_editContactFactor;
    CNumericColorEdit m_editDynamicFactor;
};
