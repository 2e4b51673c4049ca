#pragma once

#include "data/Bilingual.h"

// "kebario: " and the Japanese text, the English text on the line below it, on standard error.
void SayBilingual(const BilingualText& message);
