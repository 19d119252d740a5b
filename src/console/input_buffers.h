// The buffers the dialogue reads keys and lines into: the last key ([0], 0
// for an extended key with its second code in [1]) and one typed line with
// its terminator.
#pragma once

extern signed char input[80];
extern char inbuf[130];
