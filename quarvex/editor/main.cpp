// quarvex: the big-M method step by step in exact fractions, in dialogs.
#include "quarvex/editor/quarvex_app.h"

int main(int argc, char** argv) { return theApp.Run(argc, argv); }
