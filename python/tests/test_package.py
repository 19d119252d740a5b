"""Every public name documented, and named in the type stubs."""

import inspect
import os
import re

import ddsolve


def stub_names():
    with open(os.path.join(os.path.dirname(ddsolve.__file__), "__init__.pyi"), encoding="utf-8") as stub:
        text = stub.read()
    return set(re.findall(r"^\s*(?:def|class) (\w+)", text, re.M)) | set(re.findall(r"^(\w+):", text, re.M))


def test_every_public_name_has_a_docstring_and_a_stub():
    stubs = stub_names()
    assert ddsolve.__doc__
    for name in ddsolve.__all__:
        assert name in stubs, name
        thing = getattr(ddsolve, name)
        if name == "__version__":
            continue
        assert (thing.__doc__ or "").strip(), name
        if inspect.isclass(thing):
            for member, value in vars(thing).items():
                if member.startswith("_"):
                    continue
                assert member in stubs, "%s.%s" % (name, member)
                assert (getattr(value, "__doc__", None) or "").strip(), "%s.%s" % (name, member)
