"""A batch runs with the interpreter's lock released: another Python thread
goes on meanwhile."""

import threading
import time

import ddsolve


def test_another_python_thread_runs_during_a_batch(full_deals):
    ticks = []
    stop = threading.Event()

    def tick():
        while not stop.is_set():
            ticks.append(time.monotonic())
            time.sleep(0.001)

    ticker = threading.Thread(target=tick)
    ticker.start()
    try:
        time.sleep(0.05)
        start = time.monotonic()
        ddsolve.tables([c.deal for c in full_deals[:4]], threads=1)
        end = time.monotonic()
    finally:
        stop.set()
        ticker.join()
    assert end - start > 0.1  # long enough for the ticks to tell
    during = [t for t in ticks if start + 0.02 < t < end - 0.02]
    assert len(during) > 10
