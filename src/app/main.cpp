/*
 * Passes the command line to runMain and returns its exit code.
 */
#include "app/Cli.h"

int main(int argc, char** argv) { return dh::app::runMain(argc, argv); }
