// zub: turns a score written in zub's notation into a TeX file for MusiXTeX.
#include "driver/run_sequence.h"

int main(int argc, char** argv) { return driver::runZub(argc, argv); }
