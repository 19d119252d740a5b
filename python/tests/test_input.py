"""Deals and positions built from text, and bad input refused with the
ddsolve program's reasons."""

import pickle
import re

import pytest

import ddsolve
from conftest import run_ddsolve

HANDS = ["QJ654..96.AT9874", "A9.762.AQJT32.KQ", "T832.AKJ3.K.J652", "K7.QT9854.8754.3"]
PBN = "N:" + " ".join(HANDS)


def program_reason(deal_value):
    """The reason ddsolve gives for a PBN Deal tag with this value."""
    [line] = run_ddsolve("--count", "--no-time", "--leader", "W", "--trumps", "S",
                         text='[Deal "%s"]\n' % deal_value)
    assert line.startswith("error="), line
    # The reason with the card it names, without the place.
    return re.split(r" (?:input_file|input_line)=", line[len("error="):])[0]


def test_a_deal_reads_from_pbn_and_from_hands_and_prints_back_as_pbn():
    deal = ddsolve.Deal.from_pbn(PBN)
    assert str(deal) == PBN
    assert deal == ddsolve.Deal.from_hands(*HANDS)
    assert ddsolve.Deal.from_pbn("e:" + " ".join(HANDS[1:] + HANDS[:1]).lower()) == deal
    assert [deal.hand(p) for p in "NESW"] == HANDS
    assert deal.cards_per_hand == 13
    assert pickle.loads(pickle.dumps(deal)) == deal
    assert len({deal, ddsolve.Deal.from_hands(*HANDS)}) == 1


@pytest.mark.parametrize("value", [
    "N:AK.. Q... J... T...",                     # a hand with three suits
    "N:AK... QJ... T9... 8X...",                 # a bad card
    "N:AK... AQ... T9... 87...",                 # a card twice
    "N:AK... QJ... T9...",                       # three hands
    "N:AK... QJ... T9... 87... 65...",           # five hands
    "N:AK... QJ... T9... 8...",                  # hands of different lengths
    "X:AK... QJ... T9... 87...",                 # no first hand
    "N:AKQJT98765432... ...A ... ...",           # fourteen cards
    "N:... ... ... ...",                         # no cards
], ids=["three_suits", "bad_card", "card_twice", "three_hands", "five_hands", "lengths", "first_hand",
        "fourteen", "no_cards"])
def test_a_bad_deal_raises_the_programs_reason(value):
    with pytest.raises(ValueError) as raised:
        ddsolve.Deal.from_pbn(value)
    assert str(raised.value) == program_reason(value)


@pytest.mark.parametrize("hands, same_as", [
    (["AK...", "QJ...", "T9...", "8X..."], "N:AK... QJ... T9... 8X..."),
    (["AK...", "AQ...", "T9...", "87..."], "N:AK... AQ... T9... 87..."),
    (["AK...", "QJ...", "T9...", "8..."], "N:AK... QJ... T9... 8..."),
    (["AK...", "QJ...", "T9...", "8 7..."], "N:AK... QJ... T9... 8X7..."),  # a blank is no card
    (["AK...", "QJ...", "T9...", ""], "N:AK... QJ... T9... 87"),  # nor is an empty text a hand
], ids=["bad_card", "card_twice", "lengths", "blank", "empty"])
def test_bad_hands_raise_the_reason_of_such_a_deal_in_pbn(hands, same_as):
    with pytest.raises(ValueError) as raised:
        ddsolve.Deal.from_hands(*hands)
    assert str(raised.value) == program_reason(same_as)


def test_a_position_plays_a_trick_and_the_winner_leads():
    deal = ddsolve.Deal.from_pbn(PBN)
    position = ddsolve.Position(deal, leader="W", trumps="S")
    assert (position.to_move, position.trumps, position.tricks_left) == ("W", "S", 13)
    position.play("hq")
    position.play("S4")  # North ruffs
    assert position.current_trick == ["HQ", "S4"]
    assert position.to_move == "E"
    position.play("H2")
    position.play("HA")
    assert (position.trick_leader, position.to_move, position.ns_tricks_won) == ("N", "N", 1)
    assert position.current_trick == []
    assert position.tricks_left == 12
    assert position.hand("S") == "T832.KJ3.K.J652"


@pytest.mark.parametrize("cards, reason", [
    (["SA"], "card_not_held"),
    (["XA"], "bad_card"),
    (["S"], "bad_card"),
    (["HQ", "CA", "CK"], "must_follow_suit"),  # North is void in hearts, East is not
], ids=["not_held", "bad_suit", "short", "follow_suit"])
def test_a_card_that_cannot_be_played_raises(cards, reason):
    position = ddsolve.Position(ddsolve.Deal.from_pbn(PBN), "W", "S")
    for card in cards[:-1]:
        position.play(card)
    before = repr(position)
    with pytest.raises(ValueError, match="^%s$" % reason):
        position.play(cards[-1])
    assert repr(position) == before


@pytest.mark.parametrize("leader, trumps, reason", [
    ("X", "S", "bad_player"), ("NE", "S", "bad_player"), ("N", "Z", "bad_strain"), ("N", "NTX", "bad_strain")])
def test_a_bad_leader_or_strain_raises(leader, trumps, reason):
    with pytest.raises(ValueError, match="^%s$" % reason):
        ddsolve.tricks(ddsolve.Deal.from_pbn(PBN), leader=leader, trumps=trumps)


def test_bad_batch_arguments_raise():
    deal = ddsolve.Deal.from_pbn(PBN)
    with pytest.raises(ValueError, match="bad_threads"):
        ddsolve.tables([deal], threads=0)
    with pytest.raises(ValueError, match="deal_needs_leader_and_trumps"):
        ddsolve.tricks_many([deal])
    with pytest.raises(TypeError):
        ddsolve.tables([deal, "N:..."])
    assert ddsolve.tables([]) == []


def test_a_pbn_files_deals_read_in_order_and_a_bad_game_raises_the_programs_reason_and_line():
    games = ['[Event "x"]\n[Deal "%s"]\n[Declarer "S"]\n\n' % PBN,
             '{ a note }\n[Deal "E:%s"]\n\n' % " ".join(HANDS)]
    deals = ddsolve.read_pbn("".join(games))
    assert [str(d) for d in deals] == [PBN, str(ddsolve.Deal.from_pbn("E:" + " ".join(HANDS)))]
    bad = "".join(games) + '[Deal "N:AK... AQ... T9... 87..."]\n'
    [line] = [l for l in run_ddsolve("--count", "--no-time", "--leader", "W", "--trumps", "S", text=bad)
              if l.startswith("error=")]
    with pytest.raises(ValueError) as raised:
        ddsolve.read_pbn(bad)
    assert "error=" + str(raised.value) == line
