"""Exact double-dummy results for bridge deals.

    import ddsolve
    deal = ddsolve.Deal.from_pbn("N:QJ654..96.AT9874 A9.762.AQJT32.KQ T832.AKJ3.K.J652 K7.QT9854.8754.3")
    ddsolve.table(deal)["NT"]["N"]          # tricks of North-South, North declaring no trumps
    ddsolve.tricks(deal, leader="W", trumps="S")

Every count is North-South's tricks in the whole play, with best play by all
four. Bad input raises ValueError with the reason as the ddsolve program
writes it.
"""

import itertools

from ._ddsolve import (Deal, Par, Position, Table, __version__, at_least, card_values, default_threads, par,
                       read_pbn, table, tables, tricks, tricks_many)

__all__ = ["Deal", "Par", "par", "Position", "Table", "at_least", "card_values", "default_threads", "iter_tables", "iter_tricks",
           "read_pbn", "table", "tables", "tricks", "tricks_many", "__version__"]


def _blocks(items, threads, block_size):
    if block_size is None:
        block_size = 64 * (threads or default_threads())
    if block_size < 1:
        raise ValueError("bad_block_size")
    items = iter(items)
    while True:
        block = list(itertools.islice(items, block_size))
        if not block:
            return
        yield block


def iter_tables(deals, threads=None, block_size=None):
    """The Tables of the deals one by one, in input order, for inputs too large
    to hold at once: the deals are taken block_size at a time (None: 64 per
    thread) and each block solved as tables() solves it."""
    for block in _blocks(deals, threads, block_size):
        yield from tables(block, threads)


def iter_tricks(items, leader=None, trumps=None, threads=None, block_size=None):
    """North-South's tricks for each item one by one, in input order, as
    tricks_many() gives them, the items taken block_size at a time."""
    for block in _blocks(items, threads, block_size):
        yield from tricks_many(block, leader, trumps, threads)
