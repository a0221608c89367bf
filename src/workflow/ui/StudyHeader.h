#pragma once
// The study's header for files that also see Qt: Qt defines `slots` as a
// macro (a keyword of its signal syntax), and engine headers may use the word
// as a plain name. Include this instead of workflow/Study.h wherever a Qt
// header may come first.

#pragma push_macro("slots")
#undef slots
#include "workflow/Study.h"
#pragma pop_macro("slots")
