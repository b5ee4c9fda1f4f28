"""Rules: from_text makes what --make-rules makes, files load and save, and the rules read as the
rules dialog shows them."""
import pickle

import pytest

import vexa3d

NOTATIONS = ["S4,5/B5", "B5/S4,5", "B5", "4,5/5", "3D4,5/5", "3D1..3/2F", "3D2-4/3E", "4555", "5766",
             "4,5/5/3", "S4,5/B5/C4", "4/4/4/M", "2/3/3/N", "S27/B3"]


@pytest.mark.parametrize("text", NOTATIONS)
def test_from_text_makes_the_configuration_make_rules_writes(tmp_path, run_program, text):
    made = run_program("--make-rules", text, tmp_path / "R.KFG")
    assert made.returncode == 0, made.stderr
    rules = vexa3d.Rules.from_text(text)
    assert bytes(rules) == (tmp_path / "R.KFG").read_bytes()
    assert vexa3d.Rules.load(tmp_path / "R.KFG") == rules
    assert rules.label == text


@pytest.mark.parametrize("text,neighbours", [("3D4,5/5", "FEC"), ("3D1..3/2F", "F"), ("3D2-4/3E", "E"),
                                             ("4/4/4/N", "F"), ("S4,5/B5", None), ("4555", "FEC")])
def test_the_neighbourhood_a_notation_names(text, neighbours):
    assert vexa3d.Rules.from_text(text).neighbours == neighbours


def test_rules_made_for_a_cycle_answer_for_every_count_it_reaches():
    # 27 living neighbours, the cell itself among them, is a count the rule's own 26 never reach.
    own, for_27 = vexa3d.Rules.from_text("3D4..26/5..26"), vexa3d.Rules.from_text("3D4..26/5..26", neighbours="FECZ")
    assert own != for_27
    assert (own.neighbours, for_27.neighbours) == ("FEC", "FECZ")
    with pytest.raises(ValueError):
        vexa3d.Rules.from_text("3D4,5/5", neighbours="Q")


def test_save_writes_the_140_bytes_and_load_reads_them(tmp_path):
    rules = vexa3d.Rules.from_text("S4,5/B5/C3")
    rules.save(tmp_path / "R.KFG")
    assert (tmp_path / "R.KFG").read_bytes() == bytes(rules)
    assert len(bytes(rules)) == 140
    loaded = vexa3d.Rules.load(tmp_path / "R.KFG")
    assert loaded == rules and loaded.label == str(tmp_path / "R.KFG")
    assert loaded != vexa3d.Rules.startup()


def test_a_configuration_of_any_140_bytes_loads_and_what_follows_is_not_read(tmp_path):
    data = bytes(range(7, 147)) + b"more"
    (tmp_path / "ANY.KFG").write_bytes(data)
    assert bytes(vexa3d.Rules.load(tmp_path / "ANY.KFG")) == data[:140]


def test_the_startup_rules_as_the_rules_dialog_shows_them():
    rules = vexa3d.Rules.startup()
    assert len(rules.rules) == 20
    assert [(r.group, r.priority) for r in rules.rules[:5]] == [(1, 1), (1, 2), (1, 3), (1, 4), (2, 1)]
    third = rules.rule(1, 3)
    assert third == rules.rules[2]
    assert (third.active, third.quantity, third.quantity_label, third.operator, third.operator_label,
            third.a, third.b, third.result, third.condition) == (
        True, 1, "Anzahl der leb. Zellen", 1, "= A", 2, 0, 2, "=  2")
    # Groups 2 to 5 start inactive, rule j producing j - 1.
    assert [(r.active, r.quantity, r.operator, r.result) for r in rules.rules[4:8]] == [
        (False, 0, 0, 0), (False, 0, 0, 1), (False, 0, 0, 2), (False, 0, 0, 3)]
    assert rules.rule(5, 4).quantity_label == ""
    assert [tuple(v) for v in rules.cell_values] == [
        (0, "dead", "Tote Zellen", 0), (1, "blue", "Blaue Zellen", 1), (2, "red", "Rote Zellen", 2),
        (3, "green", "Grüne Zellen", 3)]


def test_a_rule_of_every_quantity_and_operator_with_its_labels(tmp_path):
    records = bytearray(140)
    # Group 4 (green cells): quantity 4..6 with operators 5, 7 and 8.
    records[84:105] = bytes([1, 4, 5, 3, 12, 0, 0, 1, 6, 7, 4, 2, 1, 0, 0, 5, 8, 9, 0, 2, 0])
    (tmp_path / "R.KFG").write_bytes(bytes(records))
    rules = vexa3d.Rules.load(tmp_path / "R.KFG")
    shown = [(r.quantity_label, r.operator_label, r.condition) for r in rules.rules[12:15]]
    assert shown == [("Anzahl der grünen Zellen", "> A AND < B", ">  3 AND < 12"),
                     ("Gesamtwert der Zellen", "MOD A = B", "MOD  4 =  2"),
                     ("Anzahl der toten Zellen", "ZIFSUM < A", "ZIFSUM <  9")]


def test_the_rules_are_read_only():
    rules = vexa3d.Rules.startup()
    with pytest.raises(AttributeError):
        rules.rules[0].a = 5
    with pytest.raises(AttributeError):
        rules.rules = ()
    assert rules.rule(1, 1).a == 0


@pytest.mark.parametrize("group,priority", [(0, 1), (6, 1), (1, 0), (1, 5)])
def test_a_rule_outside_the_table_is_refused(group, priority):
    with pytest.raises(IndexError):
        vexa3d.Rules.startup().rule(group, priority)


@pytest.mark.parametrize("text,why", [
    ("S4,5/B30", "30"),        # more neighbours than a cell has
    ("3D4,5/5H", "H"),
    ("hello", ""),
    ("4,5/5/7", "states"),
])
def test_a_rule_text_no_notation_reads_is_refused_with_the_reason(run_program, tmp_path, text, why):
    with pytest.raises(vexa3d.RuleError) as refused:
        vexa3d.Rules.from_text(text)
    assert str(refused.value).startswith(f"'{text}': ") and why in str(refused.value)
    assert isinstance(refused.value, ValueError) and isinstance(refused.value, vexa3d.Error)
    assert run_program("--make-rules", text, tmp_path / "R.KFG").returncode == 2


def test_rules_pickle_whole():
    for rules in (vexa3d.Rules.from_text("3D1..3/2F"), vexa3d.Rules.startup()):
        again = pickle.loads(pickle.dumps(rules))
        assert again == rules and (again.neighbours, again.label) == (rules.neighbours, rules.label)
