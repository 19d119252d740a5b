// The clock and the delay, both on the monotonic clock so that neither a
// change of the wall clock nor midnight makes time run backwards.
#include <cerrno>
#include <ctime>

#include "console/console.h"
#include "console/console_internal.h"

time_of_day time_of_day_from_hundredths(unsigned long long hundredths) {
    time_of_day t{};
    t.ti_hund = static_cast<unsigned>(hundredths % 100);
    t.ti_sec = static_cast<unsigned>(hundredths / 100 % 60);
    t.ti_min = static_cast<unsigned>(hundredths / 6000 % 60);
    t.ti_hour = static_cast<unsigned>(hundredths / 360000);
    return t;
}

void get_time(time_of_day* t) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    *t = time_of_day_from_hundredths(static_cast<unsigned long long>(now.tv_sec) * 100 + now.tv_nsec / 10000000);
}

void delay_ms(int milliseconds) {
    console_flush();
    if (milliseconds <= 0) return;
    timespec wait{milliseconds / 1000, milliseconds % 1000 * 1000000L};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}
