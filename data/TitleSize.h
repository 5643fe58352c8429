#pragma once

class CZoltImage;

// A title holding a "(" and a ")" gets the current scan size between its last "(" and last ")"
// ("scan (1.0µm x 1.0µm) :Flatten"): the X and Y amplitudes, each with the SI prefix that suits
// it. Any other title stays as it is.
void UpdateTitleSize(CZoltImage* pImage);
