// install: the setup program of Reelbook.
#include "install/ddeprogtalk.h"

int main(int argc, char* argv[]) { return OwlMain(argc, argv); }
