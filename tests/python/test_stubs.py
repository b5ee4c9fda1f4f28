"""The type stubs beside the module name what the module has, no more and no less, so that an
editor completes and explains what is there."""
import ast
import inspect
import pathlib

import pytest

import vexa3d

STUBS = pathlib.Path(vexa3d.__file__).with_name("vexa3d.pyi")


def public(names):
    return {n for n in names if not n.startswith("_")}


def defined(body):
    names = set()
    for node in body:
        if isinstance(node, (ast.ClassDef, ast.FunctionDef)):
            names.add(node.name)
        elif isinstance(node, ast.AnnAssign):
            names.add(node.target.id)
    return names


def test_the_stubs_stand_beside_the_module_and_name_all_of_it():
    tree = ast.parse(STUBS.read_text(encoding="utf-8"))
    assert public(defined(tree.body)) == public(dir(vexa3d))


@pytest.mark.parametrize("name", ["Universe", "Rules", "Rule", "CellValue", "Counts", "View"])
def test_each_class_of_the_stubs_has_the_members_of_the_modules(name):
    tree = ast.parse(STUBS.read_text(encoding="utf-8"))
    stub = next(n for n in tree.body if isinstance(n, ast.ClassDef) and n.name == name)
    assert public(defined(stub.body)) == public(dir(getattr(vexa3d, name))) - public(dir(tuple))
    assert inspect.getdoc(getattr(vexa3d, name))


def test_every_function_explains_itself():
    for name in ("soup", "census", "records_array"):
        assert len(inspect.getdoc(getattr(vexa3d, name))) > 40, name
    for cls in (vexa3d.Universe, vexa3d.Rules):
        for member in public(dir(cls)):
            assert inspect.getdoc(getattr(cls, member)), f"{cls.__name__}.{member}"
