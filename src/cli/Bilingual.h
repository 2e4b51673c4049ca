#pragma once

#include "data/BilingualText.h"

// "kebario: " and the Japanese text, the English text on the line below it, on standard error.
void SayBilingual(const BilingualText& message);
