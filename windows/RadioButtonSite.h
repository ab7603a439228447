#pragma once

#include "RadioButton.h"

// One of the preferences window's three site buttons, an indexed set named
// "RadioButtonSite": the index is the site's.
class RadioButtonSite : public RadioButton
{
};
