"""The reference deals and a way to run the ddsolve program on text, for the
tests that compare the module with the program."""

import os
import subprocess

import pytest

import ddsolve


def run_ddsolve(*args, text):
    """ddsolve's output lines for the text on standard input."""
    done = subprocess.run([os.environ["DDSOLVE_BIN"], *args, "-"], input=text, capture_output=True, text=True,
                          check=False)
    return done.stdout.splitlines()


class Case:
    def __init__(self, line):
        fields = line.split("|")[0].split()
        self.line = line
        self.leader, self.trumps = fields[0], fields[1]
        self.hands = fields[4:8]
        self.north = int(line.split("north=")[1])
        self.deal = ddsolve.Deal.from_hands(*self.hands)


@pytest.fixture(scope="session")
def full_deals():
    """The 100 full deals of the reference data, each with its leader, trumps and count."""
    with open(os.path.join(os.environ["DD_REFERENCE_DIR"], "dd_full.txt"), encoding="ascii") as data:
        return [Case(line) for line in data if line.strip() and not line.startswith("#")]


@pytest.fixture(scope="session")
def single_counts(full_deals):
    """The count of each reference deal, each from a call of its own."""
    return [ddsolve.tricks(c.deal, leader=c.leader, trumps=c.trumps) for c in full_deals]
