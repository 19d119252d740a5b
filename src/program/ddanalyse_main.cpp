#include "console/console.h"
#include "program/cycle.h"

int main() {
    console_start();
    console_exit(run_cycle());
}
