"""The README's Python example runs as written, on a PBN file of reference
deals, and prints ddsolve's tables."""

import os
import subprocess
import sys

from conftest import run_ddsolve


def readme_example(heading):
    """The first indented block after the heading."""
    with open(os.path.join(os.environ["DD_SOURCE_DIR"], "README.md"), encoding="utf-8") as readme:
        lines = readme.read().split(heading + "\n", 1)[1].splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith("    "))
    block = []
    for line in lines[start:]:
        if line and not line.startswith("    "):
            break
        block.append(line[4:])
    return "\n".join(block).strip() + "\n"


def test_the_python_example_runs_on_a_pbn_file(full_deals, tmp_path):
    cases = full_deals[:3]
    (tmp_path / "deals.pbn").write_text("".join('[Deal "%s"]\n\n' % c.deal for c in cases))
    (tmp_path / "example.py").write_text(readme_example("## Use from Python"))
    done = subprocess.run([sys.executable, "example.py"], cwd=tmp_path, capture_output=True, text=True, check=False)
    assert done.returncode == 0, done.stderr
    lines = done.stdout.splitlines()
    assert len(lines) == 5
    tables = run_ddsolve("--table", "--no-time", text="".join(c.line.split("|")[0] + "\n" for c in cases))
    for case, line, table in zip(cases, lines, tables):
        assert line.startswith("%s N in NT: %s spades: {" % (case.deal, table.split()[0].split("=")[1]))
    assert "North-South take" in lines[3]
