// reelbook: the catalog program.
#include "reelbook/app/qdeckapp.h"

int main(int argc, char* argv[]) { return OwlMain(argc, argv); }
