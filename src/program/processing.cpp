#include "program/processing.h"

// Minimal driver until the search lands.
void processing() {}
