"""The par against the ddsolve program's, for each dealer and vulnerability."""

import pytest

import ddsolve
from conftest import run_ddsolve


@pytest.mark.parametrize("dealer, vul", [("N", "None"), ("E", "NS"), ("S", "EW"), ("W", "All")])
def test_the_par_equals_the_programs(full_deals, dealer, vul):
    cases = full_deals[:4]
    tables = ddsolve.tables([c.deal for c in cases])
    program = run_ddsolve("--par", "--no-time", "--dealer", dealer, "--vul", vul,
                          text="".join(c.line.split("|")[0] + "\n" for c in cases))
    for case, table, line in zip(cases, tables, program):
        fields = dict(field.split("=", 1) for field in line.split())
        found = ddsolve.par(table, dealer, vul)
        assert found.score == int(fields["par"]), case.line
        assert (";".join(found.contracts) or "Pass") == fields["contracts"], case.line
    assert repr(ddsolve.par(cases[0].deal, dealer, vul)) == repr(ddsolve.par(tables[0], dealer, vul))


def test_a_bad_dealer_or_vulnerability_raises(full_deals):
    table = ddsolve.table(full_deals[0].deal)
    with pytest.raises(ValueError, match="^bad_player$"):
        ddsolve.par(table, "X", "None")
    with pytest.raises(ValueError, match="^bad_vulnerability$"):
        ddsolve.par(table, "N", "Some")
