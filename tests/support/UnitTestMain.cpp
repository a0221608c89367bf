// main() of the engine tests: GoogleTest under the locale of the
// environment, as a program that calls setlocale(LC_ALL, "") would run.
// scripts/test runs every test once more under a decimal-comma locale, so
// an engine function whose numbers follow the locale fails there.
#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
