// vexa3d.Rules: rule configurations loaded, saved and made from the field's notations, read as
// plain Python objects with the labels the rules dialog shows.
#include "rules.h"

#include <pybind11/pybind11.h>
#include <pybind11/stl/filesystem.h>
#include <pybind11/stl.h>

#include <array>
#include <filesystem>
#include <cstring>

#include "bindings.h"
#include "dialogs/rule_text.h"
#include "errors.h"
#include "files/file_formats.h"
#include "files/file_output.h"
#include "notation/neighbours.h"
#include "notation/rule_maker.h"

namespace py = pybind11;

namespace vexa_python {

namespace {

std::string Label(const platform::ShortText& text) { return platform::Utf8FromShortText(text); }

// Made once by BindRules: collections.namedtuple classes, plain objects that pickle.
py::object ruleClass, cellValueClass;

py::object RuleObject(const sim::RuleTable& table, int group, int priority) {
  const sim::Rule& r = table.groups[group - 1].rules[priority - 1];
  return ruleClass(group, priority, r.active != 0, r.quantity, Label(dialogs::QuantityLabel(r.quantity)), r.op,
                   Label(dialogs::OperatorLabel(r.op)), r.a, r.b, r.result,
                   Label(dialogs::ConditionText(r.op, r.a, r.b)));
}

const char* const kStateNames[4] = {"dead", "blue", "red", "green"};

py::bytes Bytes(const RulesObject& rules) {
  std::array<std::uint8_t, files::kConfigurationSize> bytes;
  files::EncodeConfiguration(rules.table, bytes.data());
  return py::bytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::optional<std::string> NeighboursText(const RulesObject& rules) {
  if (rules.cycle.empty()) return std::nullopt;
  return notation::CycleText(rules.cycle);
}

void Save(const RulesObject& rules, const std::filesystem::path& path) {
  std::array<std::uint8_t, files::kConfigurationSize> bytes;
  files::EncodeConfiguration(rules.table, bytes.data());
  files::Output out;
  files::FileResult r = out.Open(path.string());
  if (r.ok()) r = out.Write(bytes.data(), bytes.size());
  if (r.ok()) r = out.Commit();
  if (!r.ok()) RaiseFileFault(r);
}

RulesObject Load(const std::filesystem::path& path) {
  RulesObject rules;
  rules.label = path.string();
  const files::FileResult r = files::ReadConfigurationFile(path.string(), rules.table);
  if (!r.ok()) RaiseFileFault(r);
  return rules;
}

}  // namespace

RulesObject RulesFromText(const std::string& text, const std::string& neighbours) {
  RulesObject rules;
  rules.label = text;
  std::string why;
  if (!neighbours.empty() && !notation::ParseNeighbours(neighbours, rules.cycle, why)) throw py::value_error(why);
  if (!notation::MakeRunRule(text, rules.cycle, rules.table, why)) RaiseRuleError(why);
  return rules;
}

void BindRules(py::module_& m) {
  const py::object namedtuple = py::module_::import("collections").attr("namedtuple");
  ruleClass = namedtuple("Rule", py::make_tuple("group", "priority", "active", "quantity", "quantity_label",
                                                "operator", "operator_label", "a", "b", "result", "condition"));
  ruleClass.attr("__module__") = "vexa3d";
  ruleClass.attr("__doc__") =
      "One rule of a rule table, read-only. group 1 is Global (every cell), 2 to 5 the blue, red, green "
      "and dead cells; priority 1 is tested first. quantity 1..6 and operator 1..8 with the labels the "
      "rules dialog shows them by ('Anzahl der leb. Zellen', '> A AND < B'), operands a and b, result "
      "the state 0..3 the cell takes when the rule fires, condition the text of its condition ('= 5').";
  m.attr("Rule") = ruleClass;
  cellValueClass = namedtuple("CellValue", py::make_tuple("state", "name", "label", "value"));
  cellValueClass.attr("__module__") = "vexa3d";
  cellValueClass.attr("__doc__") =
      "The value of a cell state (0 dead, 1 blue, 2 red, 3 green) that 'Gesamtwert der Zellen' sums, "
      "with the label of the rules dialog's 'Wertigkeit der Zellen'.";
  m.attr("CellValue") = cellValueClass;

  py::class_<RulesObject>(m, "Rules",
                          "A rule configuration: the 20 rules of the five rule groups with the four cell values, "
                          "as a .KFG file holds them.")
      .def_static("startup", [] {
        RulesObject rules;
        rules.table = sim::StartupRuleTable();
        rules.label = "start-up";
        return rules;
      }, "The rules the program starts with: a cell with no living neighbour dies, with one, two or three "
         "it turns blue, red or green, with four or more it keeps its state.")
      .def_static("load", &Load, py::arg("path"),
                  "The rule configuration in a .KFG file (its first 140 bytes; '-' reads standard input). "
                  "ReadError or FormatError when it cannot be read.")
      .def_static("from_text", &RulesFromText, py::arg("text"), py::arg("neighbours") = "",
                  "The rules of a rule text, as vexa3d-run --make-rules makes them: S4,5/B5, B5/S4,5, 4,5/5, "
                  "Golly's 3D4,5/5 and 3D1..3/2F, ElEuFlFu (4555), generations rules (4,5/5/3, S4,5/B5/C3, "
                  "4/4/4/M). Blue is the living colour. With `neighbours` (a cycle such as 'FECZ') the rules "
                  "answer for every count it reaches, as vexa3d-run --rule with --neighbours makes them. "
                  "RuleError for a text none of them reads or a rule the program's rules cannot express.")
      .def("save", &Save, py::arg("path"),
           "Writes the rules as a .KFG file of 140 bytes, put in place only when complete. WriteError when "
           "it cannot be written.")
      .def_property_readonly("rules", [](const RulesObject& r) {
        py::list all;
        for (int g = 1; g <= sim::kGroupCount; ++g)
          for (int j = 1; j <= sim::kRulesPerGroup; ++j) all.append(RuleObject(r.table, g, j));
        return py::tuple(all);
      }, "The 20 rules, group by group and within a group by priority (vexa3d.Rule).")
      .def("rule", [](const RulesObject& r, int group, int priority) {
        if (group < 1 || group > sim::kGroupCount || priority < 1 || priority > sim::kRulesPerGroup)
          throw py::index_error("groups are 1 to 5 and priorities 1 to 4, not " + std::to_string(group) + " and " +
                                std::to_string(priority));
        return RuleObject(r.table, group, priority);
      }, py::arg("group"), py::arg("priority"), "Rule `priority` (1..4) of group `group` (1..5).")
      .def_property_readonly("cell_values", [](const RulesObject& r) {
        py::list values;
        for (sim::CellState s = sim::Dead; s <= sim::Green; ++s) {
          std::string label = Label(dialogs::CellValueLabel(s));
          label.pop_back();   // the panel's colon
          values.append(cellValueClass(s, kStateNames[s], label, r.table.groups[0].rules[s].value));
        }
        return py::tuple(values);
      }, "The four cell values, dead, blue, red and green (vexa3d.CellValue).")
      .def_property_readonly("neighbours", &NeighboursText,
                             "The neighbourhood cycle the rules were made for, in the notation of "
                             "Universe.neighbours: the one from_text was given, else the one the rule text "
                             "named ('F' for 3D1..3/2F); None for neither. A configuration file holds none. "
                             "Universe.run counts the universe's own neighbours: set them to these.")
      .def_property_readonly("label", [](const RulesObject& r) { return r.label; },
                             "What the rules were made from, as census records name them: the path, the "
                             "rule text or 'start-up'.")
      .def("__bytes__", &Bytes, "The 140 bytes of a .KFG file.")
      .def("__eq__", [](const RulesObject& a, const RulesObject& b) {
        return std::memcmp(&a.table, &b.table, sizeof a.table) == 0;
      }, py::arg("other"), "Equal when the 140 bytes are.")
      .def("__repr__", [](const RulesObject& r) { return "<vexa3d.Rules '" + r.label + "'>"; })
      .def(py::pickle(
          [](const RulesObject& r) { return py::make_tuple(Bytes(r), NeighboursText(r), r.label); },
          [](const py::tuple& state) {
            RulesObject r;
            const std::string bytes = state[0].cast<std::string>();
            if (state.size() != 3 || bytes.size() != files::kConfigurationSize)
              throw py::value_error("not the state of a vexa3d.Rules");
            std::memcpy(&r.table, bytes.data(), sizeof r.table);
            std::string why;
            if (!state[1].is_none() && !notation::ParseNeighbours(state[1].cast<std::string>(), r.cycle, why))
              throw py::value_error(why);
            r.label = state[2].cast<std::string>();
            return r;
          }));
}

}  // namespace vexa_python
