/*
 * Turns the command line into options and runs the app with them.
 */
#include <iostream>

#include "app/App.h"

int main(int argc, char** argv) {
  int exitCode = 0;
  auto options = rb::ParseCommandLine(argc, argv, exitCode);
  if (!options) return exitCode;
  return rb::RunApp(*options, std::cout, std::cerr);
}
