// vexa3d.soup, vexa3d.census and vexa3d.records_array: the census engine's soups and records,
// the same for any number of threads and shards as vexa3d-census gives them.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <string>
#include <vector>

#include "bindings.h"
#include "census/census.h"
#include "census/soup.h"
#include "notation/neighbours.h"
#include "rules.h"
#include "universe.h"

namespace py = pybind11;

namespace vexa_python {

namespace {

// Between two looks for a signal (Ctrl+C) while a census hands its records over.
constexpr std::size_t kRecordsBetweenSignals = 64;

census::SoupSettings Soups(const std::string& seed, int box, const py::object& density, const std::string& states) {
  census::SoupSettings s;
  s.seed = seed;
  if (box < 1 || box > census::kSoupUniverse)
    throw py::value_error("the soup's box is 1 to 28 cells on each axis, not " + std::to_string(box));
  s.box = box;
  // A float's shortest text, 0.3 for 0.3, is the decimal the census reads exactly.
  s.densityText = py::str(density).cast<std::string>();
  std::string why;
  if (!census::ParseDensity(s.densityText, s.threshold, why)) throw py::value_error(why);
  if (!census::ParseStates(states, s.states, why)) throw py::value_error(why);
  return s;
}

std::unique_ptr<UniverseObject> Soup(const std::string& seed, std::uint64_t index, int box, const py::object& density,
                                     const std::string& states) {
  const census::SoupSettings settings = Soups(seed, box, density, states);
  auto u = NewUniverse({census::kSoupUniverse, census::kSoupUniverse, census::kSoupUniverse});
  census::MakeSoup(settings, index, u->world.universe);
  return u;
}

census::Shard ShardOf(const py::object& shard) {
  census::Shard s;
  if (shard.is_none()) return s;
  const auto [part, parts] = shard.cast<std::pair<long long, long long>>();
  if (parts < 1 || part < 1 || part > parts)
    throw py::value_error("a shard is (K, M) with 1 <= K <= M, not (" + std::to_string(part) + ", " +
                          std::to_string(parts) + ")");
  s.part = static_cast<std::uint64_t>(part);
  s.parts = static_cast<std::uint64_t>(parts);
  return s;
}

py::object Optional(const std::optional<int>& value) { return value ? py::object(py::int_(*value)) : py::none(); }

py::dict RecordDict(const census::Record& r) {
  py::dict d;
  d["rules"] = r.rules;
  d["soup"] = r.result.soup;
  d["outcome"] = census::OutcomeName(r.result.outcome);
  d["t0"] = Optional(r.result.t0);
  d["period"] = Optional(r.result.period);
  d["shift"] = r.result.shift ? py::object(py::cast(std::vector<int>(r.result.shift->begin(), r.result.shift->end())))
                              : py::none();
  d["population"] = std::vector<std::uint32_t>(r.result.population.begin(), r.result.population.end());
  d["objects"] = r.result.objects ? py::object(py::cast(*r.result.objects)) : py::none();
  return d;
}

py::list Census(const py::object& rules, std::uint64_t soups, const std::string& seed, int box,
                const py::object& density, const std::string& states, int generations, bool wrap,
                const py::object& neighbours, const py::object& threads, const py::object& shard) {
  if (py::isinstance<py::str>(rules)) throw py::type_error("census takes a list of rules, not one rule text");
  census::CensusPlan plan;
  plan.setup.soups = Soups(seed, box, density, states);
  if (generations < 0 || generations > census::kMostGenerations)
    throw py::value_error("a census runs 0 to " + std::to_string(census::kMostGenerations) +
                          " generations of a soup, not " + std::to_string(generations));
  plan.setup.generations = generations;
  plan.setup.wrapped = wrap;
  // A rule text runs with its own neighbourhood where its notation names one, unless the census
  // is given a cycle, as vexa3d-census makes them.
  const std::string given = neighbours.is_none() ? "" : neighbours.cast<std::string>();
  if (!given.empty()) {
    std::vector<sim::NeighbourhoodEntry> cycle;
    std::string why;
    if (!notation::ParseNeighbours(given, cycle, why)) throw py::value_error(why);
    sim::SetNeighbourhoodCycle(cycle, plan.setup.neighbourhoods, plan.setup.cycleLength);
  }
  for (const py::handle item : rules) {
    const RulesObject r = py::isinstance<py::str>(item) ? RulesFromText(item.cast<std::string>(), given)
                                                        : item.cast<RulesObject>();
    plan.rules.push_back({r.label, r.table, r.cycle});
  }
  plan.soups = soups;
  plan.shard = ShardOf(shard);
  plan.threads = threads.is_none() ? census::DefaultThreads() : threads.cast<int>();
  if (plan.threads < 1) throw py::value_error("a census takes at least one thread");

  std::vector<census::Record> records;
  bool interrupted = false;
  {
    const py::gil_scoped_release free;
    census::RunCensus(plan, [&](const census::Record& record) {
      records.push_back(record);
      if (records.size() % kRecordsBetweenSignals != 0) return true;
      const py::gil_scoped_acquire held;
      interrupted = PyErr_CheckSignals() != 0;
      return !interrupted;
    });
  }
  if (interrupted) throw py::error_already_set();
  py::list out;
  for (const census::Record& r : records) out.append(RecordDict(r));
  return out;
}

// The records as one table: the fields of a record line, None as -1 and shift (0, 0, 0), the
// objects' codes as a tuple (empty for none).
py::array RecordsArray(const py::list& records) {
  const py::module_ np = py::module_::import("numpy");
  std::size_t longestRules = 1;
  for (const py::handle r : records) longestRules = std::max(longestRules, py::len(r["rules"]));
  py::list fields;
  for (const py::handle field : py::make_tuple(
      py::make_tuple("rules", "U" + std::to_string(longestRules)), py::make_tuple("soup", "u8"),
      py::make_tuple("outcome", "U10"), py::make_tuple("t0", "i4"), py::make_tuple("period", "i4"),
      py::make_tuple("shift", "i4", py::make_tuple(3)), py::make_tuple("population", "u4", py::make_tuple(3)),
      py::make_tuple("objects", "O")))
    fields.append(field);
  const py::object dtype = np.attr("dtype")(fields);
  py::list rows;
  for (const py::handle item : records) {
    if (!py::isinstance<py::dict>(item)) throw py::type_error("records are the dicts census returns");
    const py::dict r = py::reinterpret_borrow<py::dict>(item);
    const auto orMinus = [](const py::object& v) { return v.is_none() ? py::object(py::int_(-1)) : v; };
    const py::object shift = r["shift"], objects = r["objects"];
    rows.append(py::make_tuple(r["rules"], r["soup"], r["outcome"], orMinus(r["t0"]), orMinus(r["period"]),
                               shift.is_none() ? py::make_tuple(0, 0, 0) : py::tuple(shift), r["population"],
                               objects.is_none() ? py::tuple() : py::tuple(objects)));
  }
  return np.attr("array")(rows, py::arg("dtype") = dtype);
}

}  // namespace

void BindCensus(py::module_& m) {
  m.def("soup", &Soup, py::arg("seed"), py::arg("index"), py::arg("box") = 10, py::arg("density") = 0.3,
        py::arg("states") = "1",
        "Soup `index` of seed `seed` as vexa3d-census makes it: a 28 x 28 x 28 universe, empty but for a "
        "centred box of `box` cells on each axis, each alive with the odds `density` (a decimal, 0.3 or "
        "'0.3') in one of `states` ('1' blue, '23' red or green), from the SHA-256 stream of the seed.");
  m.def("census", &Census, py::arg("rules"), py::arg("soups"), py::kw_only(), py::arg("seed") = "vexa",
        py::arg("box") = 10, py::arg("density") = 0.3, py::arg("states") = "1", py::arg("generations") = 1000,
        py::arg("wrap") = false, py::arg("neighbours") = py::none(), py::arg("threads") = py::none(),
        py::arg("shard") = py::none(),
        "The census of vexa3d-census: each of the soups 0 .. soups - 1 (those of shard (K, M): soup i "
        "where i mod M = K - 1) run under each of `rules` (vexa3d.Rules, or rule texts made as "
        "Rules.from_text makes them) to its first repeat within `generations`, unbounded or `wrap`ped, "
        "counting the neighbourhood cycle `neighbours` (None: 'FEC', and a rule's own where it names one). Returns the records, a list of dicts with the members of the "
        "command's JSON lines (rules, soup, outcome, t0, period, shift, population, objects), the rules "
        "in the given order and each one's soups in ascending order: the same for any number of "
        "`threads` (None: one per core) and, joined, for any shards. The GIL is released meanwhile.");
  m.def("records_array", &RecordsArray, py::arg("records"),
        "Census records as a numpy structured array, one row a record: rules, soup, outcome, t0 and "
        "period (-1 for none), shift and population (3 each; shift 0 for none), objects (a tuple of "
        "codes, empty for none).");
}

}  // namespace vexa_python
