#pragma once
#include "support/QtWait.h"

namespace natal_ui_test {
using ::testing_support::WhenModal;
}
