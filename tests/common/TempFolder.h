#pragma once
#include "support/TempFolder.h"

namespace common::testing_support {
using ::testing_support::TempFolder;
}
