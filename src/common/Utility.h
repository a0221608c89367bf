#pragma once
// The shared utility routines in one include: sexagesimal numbers, circle
// arithmetic, local mean time and the 12-hour clock, angle and zodiac texts,
// and the string routines.

#include "common/AngleText.h"
#include "common/Angles.h"
#include "common/Clock.h"
#include "common/Sexagesimal.h"
#include "common/Strings.h"
