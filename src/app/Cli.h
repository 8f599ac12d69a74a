#pragma once

namespace dh::app {

// The drubos-hotel command line; returns the process exit code.
int runMain(int argc, char** argv);

}  // namespace dh::app
