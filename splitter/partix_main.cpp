// Program entry of the subfile splitter.
#include "platform/platform.hpp"
#include "splitter/pxmain.hpp"

int main(int argc, char** argv) { return plat::run_program(argc, argv, PXMAIN); }
