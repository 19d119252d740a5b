"""The module's results against the ddsolve program's on the reference deals,
batches against single calls, and the same batches for any thread count."""

import ddsolve
from conftest import run_ddsolve

TABLE_DEALS = 6  # a full table costs some 0.2 s on one thread
VALUE_DEALS = 30


def case_lines(cases):
    return "".join(case.line.split("|")[0] + "\n" for case in cases)


def program_table(line):
    # "N.NT=4 N.S=9 ... W.C=4": declarer.strain=tricks
    result = {}
    for field in line.split():
        place, tricks = field.split("=")
        declarer, strain = place.split(".")
        result.setdefault(strain, {})[declarer] = int(tricks)
    return result


def test_counts_equal_the_program_and_the_reference(full_deals, single_counts):
    program = run_ddsolve("--count", "--no-time", text=case_lines(full_deals))
    counts = single_counts
    assert counts == [int(line.split("north=")[1]) for line in program]
    assert counts == [c.north for c in full_deals]


def test_a_batch_of_counts_equals_the_single_calls_for_any_thread_count(full_deals, single_counts):
    positions = [ddsolve.Position(c.deal, c.leader, c.trumps) for c in full_deals]
    single = single_counts
    for threads in (2, None):
        assert ddsolve.tricks_many(positions, threads=threads) == single
    assert list(ddsolve.iter_tricks(iter(positions), threads=3, block_size=7)) == single


def test_tables_equal_the_program(full_deals):
    cases = full_deals[:TABLE_DEALS]
    program = run_ddsolve("--table", "--no-time", text=case_lines(cases))
    tables = ddsolve.tables([c.deal for c in cases])
    assert [t.to_dict() for t in tables] == [program_table(line) for line in program]
    # Named access by strain, then declarer.
    assert tables[0]["NT"]["N"] == program_table(program[0])["NT"]["N"]
    assert list(tables[0].to_dict()) == ["NT", "S", "H", "D", "C"]
    assert list(tables[0]["S"]) == ["N", "E", "S", "W"]


def test_a_batch_of_tables_equals_the_single_calls_for_any_thread_count(full_deals):
    deals = [c.deal for c in full_deals[TABLE_DEALS:2 * TABLE_DEALS]]
    single = [ddsolve.table(d) for d in deals]
    assert ddsolve.tables(deals, threads=5) == single
    # One deal's table spread over threads.
    assert [ddsolve.table(d, threads=3) for d in deals[:2]] == single[:2]
    assert ddsolve.table(deals[0], threads=None) == single[0]
    assert list(ddsolve.iter_tables((d for d in deals), threads=2, block_size=3)) == single


def test_card_values_equal_the_program(full_deals):
    cases = full_deals[:VALUE_DEALS]
    program = run_ddsolve("--cards", "--no-time", text=case_lines(cases))
    for case, line in zip(cases, program):
        values = ddsolve.card_values(ddsolve.Position(case.deal, case.leader, case.trumps))
        expected = dict((card, int(tricks)) for card, tricks in
                        (item.split(":") for item in line.split("cards=")[1].split(",")))
        assert values == expected, case.line
        assert list(values) == list(expected)


def test_card_values_in_the_middle_of_a_trick_agree_with_the_counts_after_each_card(full_deals):
    # Two cards into the third trick, each card the first the player may play.
    for case in full_deals[:20]:
        position = ddsolve.Position(case.deal, case.leader, case.trumps)
        for _ in range(10):
            position.play(position.legal_cards()[0])
        assert len(position.current_trick) == 2
        values = ddsolve.card_values(position)
        assert list(values) == position.legal_cards()
        for card, tricks in values.items():
            after = position.copy()
            after.play(card)
            assert ddsolve.tricks(after) == tricks, (case.line, card)
        north_south = position.to_move in ("N", "S")
        best = max(values.values()) if north_south else min(values.values())
        assert ddsolve.tricks(position) == best
        assert ddsolve.at_least(position, best) and not ddsolve.at_least(position, best + 1)


def test_a_finished_play_counts_the_tricks_won():
    deal = ddsolve.Deal.from_pbn("N:A... K... Q... J...")
    position = ddsolve.Position(deal, "W", "NT")
    for card in ("SJ", "SA", "SK", "SQ"):
        position.play(card)
    assert (position.tricks_left, position.ns_tricks_won, ddsolve.tricks(position)) == (0, 1, 1)
    assert ddsolve.card_values(position) == {}
