#include "game/app/Game.h"

// The command line is not used.
int main() { return GameMain(); }
