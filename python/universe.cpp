// vexa3d.Universe: a universe image with its generation counter, boundary and neighbourhood
// cycle, its grid seen from numpy without a copy, and the engine's exact step.
#include "universe.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl/filesystem.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bindings.h"
#include "errors.h"
#include "files/file_formats.h"
#include "files/file_output.h"
#include "files/named_images.h"
#include "files/npy.h"
#include "files/ply.h"
#include "files/vox.h"
#include "notation/neighbours.h"
#include "notation/rule_maker.h"
#include "picture.h"
#include "rules.h"

namespace py = pybind11;

namespace vexa_python {

namespace {

using Owned = std::unique_ptr<UniverseObject>;

// Between two looks for a signal (Ctrl+C) while a run computes without the GIL.
constexpr std::int64_t kGenerationsBetweenSignals = 1024;

py::object countsClass;

Owned Empty(int x, int y, int z) {
  for (const int e : {x, y, z})
    if (e < 1 || e > sim::kMaxExtent)
      throw py::value_error("the extents are 1 to " + std::to_string(sim::kMaxExtent) + " on each axis, not " +
                            std::to_string(x) + " x " + std::to_string(y) + " x " + std::to_string(z));
  return NewUniverse({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(z)});
}

Owned FromImage(const files::DecodedImage& image) {
  Owned u = NewUniverse(image.extents);
  u->world.universe.current = image.cells;
  u->world.universe.next = image.cells;
  return u;
}

Owned Load(const std::filesystem::path& path) {
  files::DecodedImage image;
  files::Input in;
  std::string why;
  files::FileResult r = in.Open(path.string());
  if (r.ok()) r = files::ReadNamedImage(in, path.string(), image, why);
  if (!why.empty()) RaiseFileFault(r, why);
  if (!r.ok()) RaiseFileFault(r);
  return FromImage(image);
}

py::bytes ImageBytes(const UniverseObject& u) {
  std::array<std::uint8_t, files::kMaxImageSize> bytes;
  const std::uint16_t size = files::EncodeImage(u.world.universe, bytes);
  return py::bytes(reinterpret_cast<const char*>(bytes.data()), size);
}

// Each file written whole and put in place, one after the other.
void WriteFiles(const std::vector<files::NamedText>& written) {
  for (const files::NamedText& file : written) {
    files::Output out;
    files::FileResult r = out.Open(file.name);
    if (r.ok()) r = out.Write(file.text);
    if (r.ok()) r = out.Commit();
    if (!r.ok()) RaiseFileFault(r);
  }
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

void Save(const UniverseObject& u, const std::filesystem::path& path, const py::object& rules) {
  CheckIdle(u);
  CheckCells(u);
  const std::string name = path.string();
  const sim::Universe& universe = u.world.universe;
  switch (files::KindOfName(name)) {
    case files::ImageKind::Image: {
      std::array<std::uint8_t, files::kMaxImageSize> bytes;
      const std::uint16_t size = files::EncodeImage(universe, bytes);
      return WriteFiles({{name, std::string(bytes.begin(), bytes.begin() + size)}});
    }
    case files::ImageKind::Rle3: {
      files::Rle3Notes notes;
      if (!rules.is_none() && u.world.cycleLength == 1)
        notes.rule = notation::GollyRuleOf(rules.cast<const RulesObject&>().table, u.world.neighbourhoods.entries[0]);
      if (u.world.generationCounter > 0) notes.generation = static_cast<std::uint64_t>(u.world.generationCounter);
      return WriteFiles(files::EncodeRle3Files(universe, name, notes));
    }
    case files::ImageKind::Vox: return WriteFiles({{name, Text(files::EncodeVox(universe, ProgramPalette()))}});
    case files::ImageKind::Ply: return WriteFiles({{name, Text(files::EncodePly(universe, ProgramPalette()))}});
    case files::ImageKind::Npy: {
      std::vector<std::uint8_t> bytes = files::NpyHeader(1, universe.extents);
      files::AppendNpyGeneration(universe, bytes);
      return WriteFiles({{name, Text(bytes)}});
    }
  }
}

// The grid inside the extents, in place: strides of the slot order 900x + 30y + z from slot
// (1, 1, 1), the universe object kept alive by the array.
py::array_t<std::uint8_t> Cells(py::object self) {
  UniverseObject& u = self.cast<UniverseObject&>();
  const sim::UniverseExtents& e = u.world.universe.extents;
  return py::array_t<std::uint8_t>({py::ssize_t{e.x}, py::ssize_t{e.y}, py::ssize_t{e.z}},
                                   {py::ssize_t{sim::SlotIndex(1, 0, 0)}, py::ssize_t{sim::SlotIndex(0, 1, 0)},
                                    py::ssize_t{sim::SlotIndex(0, 0, 1)}},
                                   u.world.universe.current.data() + sim::SlotIndex(1, 1, 1), self);
}

void SetCells(py::object self, const py::object& values) {
  CheckIdle(self.cast<UniverseObject&>());
  Cells(self).attr("__setitem__")(py::ellipsis(), values);
}

// Blue, red, green and dead.
std::array<std::uint32_t, 4> Counted(const sim::CellCounts& c, const sim::UniverseExtents& e) {
  return {c.blue, c.red, c.green, std::uint32_t{e.x} * e.y * e.z - c.blue - c.red - c.green};
}

py::object CountsOf(const sim::Universe& universe) {
  const std::array<std::uint32_t, 4> n = Counted(sim::CountCells(universe), universe.extents);
  return countsClass(n[0], n[1], n[2], n[3]);
}

// The world as Advance left it: its count reads only the rows of the cells' region.
void WriteCounts(const sim::World& world, std::uint32_t* row) {
  const std::array<std::uint32_t, 4> n = Counted(sim::CountCells(world), world.universe.extents);
  std::copy(n.begin(), n.end(), row);
}

// Clears the running flag however the run ends.
struct Running {
  explicit Running(UniverseObject& u) : u_(u) {
    if (u_.running.exchange(true)) throw std::runtime_error("the universe is running in another thread");
  }
  ~Running() { u_.running = false; }
  UniverseObject& u_;
};

py::object Run(UniverseObject& u, const RulesObject& rules, std::int64_t generations, bool counts) {
  if (generations < 0)
    throw py::value_error("the number of generations cannot be negative, not " + std::to_string(generations));
  const Running running(u);
  CheckCells(u);
  sim::World& w = u.world;
  w.rules = rules.table;
  // Writes through .cells reach only `current`; the step relies on `next` being equal to it, and
  // on the living region it keeps being looked for anew after cells changed (sim/world.h).
  w.universe.next = w.universe.current;
  w.region = {};
  py::array_t<std::uint32_t> table;
  std::uint32_t* row = nullptr;
  if (counts) {
    table = py::array_t<std::uint32_t>({py::ssize_t(generations) + 1, py::ssize_t{4}});
    row = table.mutable_data();
    WriteCounts(w, row);
  }
  for (std::int64_t done = 0; done < generations;) {
    const std::int64_t chunk = std::min(generations - done, kGenerationsBetweenSignals);
    {
      const py::gil_scoped_release free;
      for (std::int64_t g = 0; g < chunk; ++g) {
        sim::Advance(w);
        if (row) WriteCounts(w, row += 4);
      }
    }
    done += chunk;
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
  }
  if (counts) return table;
  return py::none();
}

std::string NeighboursOf(const sim::World& w) {
  return notation::CycleText({w.neighbourhoods.entries, w.cycleLength});
}

void SetNeighbours(UniverseObject& u, const std::string& text) {
  CheckIdle(u);
  std::vector<sim::NeighbourhoodEntry> cycle;
  std::string why;
  if (!notation::ParseNeighbours(text, cycle, why)) throw py::value_error(why);
  sim::SetNeighbourhoodCycle(cycle, u.world.neighbourhoods, u.world.cycleLength);
}

Owned Copy(const UniverseObject& u) {
  CheckIdle(u);
  Owned copy = std::make_unique<UniverseObject>();
  copy->world = u.world;
  return copy;
}

}  // namespace

Owned NewUniverse(sim::UniverseExtents extents) {
  Owned u = std::make_unique<UniverseObject>();
  u->world.universe.extents = extents;
  u->world.rules = sim::StartupRuleTable();
  u->world.neighbourhoods = sim::DefaultNeighbourhoods();
  u->world.cycleLength = 1;
  return u;
}

void CheckIdle(const UniverseObject& u) {
  if (u.running) throw std::runtime_error("the universe is running in another thread");
}

void CheckCells(const UniverseObject& u) {
  const sim::Universe& g = u.world.universe;
  // Every call of run checks, so the whole grid is looked over at once, in vectors: a byte above
  // 3 comes only from a write through .cells, inside the extents; the slots outside hold what
  // the loads and the step put there, states all.
  if (*std::max_element(g.current.begin(), g.current.end()) <= sim::Green) return;
  for (int x = 1; x <= g.extents.x; ++x)
    for (int y = 1; y <= g.extents.y; ++y)
      for (int z = 1; z <= g.extents.z; ++z)
        if (const sim::CellState s = g.current[sim::SlotIndex(x, y, z)]; s > sim::Green)
          throw py::value_error("cells[" + std::to_string(x - 1) + ", " + std::to_string(y - 1) + ", " +
                                std::to_string(z - 1) + "] holds " + std::to_string(s) +
                                ": a cell is 0 (dead), 1 (blue), 2 (red) or 3 (green)");
}

void BindUniverse(py::module_& m) {
  countsClass = py::module_::import("collections").attr("namedtuple")(
      "Counts", py::make_tuple("blue", "red", "green", "dead"));
  countsClass.attr("__module__") = "vexa3d";
  countsClass.attr("__doc__") = "The cells of a universe by state: blue, red, green and dead.";
  m.attr("Counts") = countsClass;

  py::class_<UniverseObject, Owned>(m, "Universe",
                                    "A universe of up to 28 x 28 x 28 cells (0 dead, 1 blue, 2 red, 3 green) with its "
                                    "generation counter, its boundary and its neighbourhood cycle.")
      .def_static("empty", &Empty, py::arg("x"), py::arg("y"), py::arg("z"),
                  "An empty universe of x * y * z cells, each extent 1 to 28; generation 0, unbounded, "
                  "neighbours 'FEC'.")
      .def_static("load", &Load, py::arg("path"),
                  "The universe of an image file, as vexa3d-run reads it by the name: the program's .BLD, or "
                  "Golly's RLE3 (.rle, .rle3: its living cells blue); '-' reads a .BLD from standard input. "
                  "Generation 0, unbounded, neighbours 'FEC'. ReadError or FormatError when it cannot be read.")
      .def("save", &Save, py::arg("path"), py::arg("rules") = py::none(),
           "Writes the universe as vexa3d-run writes it by the name: the program's .BLD for any name but "
           ".rle or .rle3 (Golly's RLE3: the blue cells, and where red or green ones live, those beside "
           "it as NAME-red.rle and NAME-green.rle; rule= where `rules` on a one-entry cycle is exactly a "
           "Golly rule), .vox (MagicaVoxel), .ply (the outer faces as a mesh) and .npy (an array of shape "
           "(1, X, Y, Z)). Each file is put in place only when complete. WriteError when one cannot be "
           "written.")
      .def_property("cells", &Cells, &SetCells,
                    "The cells as a numpy array of shape extents and dtype uint8 that is the universe's grid: "
                    "no copy, a cell written into it is the universe's cell. Assigning an array of that shape "
                    "writes all of them.")
      .def_property_readonly("extents", [](const UniverseObject& u) {
        const sim::UniverseExtents& e = u.world.universe.extents;
        return py::make_tuple(e.x, e.y, e.z);
      }, "The number of cells along x, y and z.")
      .def_property("generation", [](const UniverseObject& u) { return u.world.generationCounter; },
                    [](UniverseObject& u, long long g) {
                      CheckIdle(u);
                      if (g < INT16_MIN || g > INT16_MAX)
                        throw py::value_error("the generation counter is -32768 to 32767, not " + std::to_string(g));
                      u.world.generationCounter = static_cast<std::int16_t>(g);
                    },
                    "The generation counter ('Datum:'), -32768 to 32767: +1 each generation, 32767 passing "
                    "to -32768. It chooses the entry of the neighbourhood cycle a generation counts.")
      .def_property("wrap", [](const UniverseObject& u) { return u.world.wrapped; },
                    [](UniverseObject& u, bool wrap) {
                      CheckIdle(u);
                      u.world.wrapped = wrap;
                    },
                    "True: opposite faces of the universe are joined ('ENDLICH', vexa3d-run --wrap); "
                    "False: unbounded, the border's neighbours outside are dead ('UNENDLICH').")
      .def_property("neighbours", [](const UniverseObject& u) { return NeighboursOf(u.world); }, &SetNeighbours,
                    "The neighbourhood cycle as vexa3d-run --neighbours writes it: one to four entries, each of "
                    "F (faces), E (edges), C (corners) and Z (the cell itself); 'FEC,FE' alternates 26 and 18 "
                    "neighbours, by the generation counter.")
      .def("counts", [](const UniverseObject& u) {
        CheckIdle(u);
        CheckCells(u);
        return CountsOf(u.world.universe);
      }, "The cells by state: Counts(blue, red, green, dead).")
      .def("run", &Run, py::arg("rules"), py::arg("generations"), py::arg("counts") = false,
           "Computes `generations` generations under `rules` with the program's own step, counting the "
           "universe's own neighbours (set them to rules.neighbours for a rule made for others). The GIL is "
           "released meanwhile, so universes run in parallel in Python threads. counts=True returns the "
           "cells by state before the first and after each generation, a uint32 array of shape "
           "(generations + 1, 4), columns blue, red, green, dead (the lines of vexa3d-run --counts).")
      .def("copy", &Copy, "A universe of its own with the same cells, counter, boundary and cycle.")
      .def("__copy__", &Copy)
      .def("__deepcopy__", [](const UniverseObject& u, const py::object&) { return Copy(u); }, py::arg("memo"))
      .def("__repr__", [](const UniverseObject& u) {
        const sim::UniverseExtents& e = u.world.universe.extents;
        return "<vexa3d.Universe " + std::to_string(e.x) + "x" + std::to_string(e.y) + "x" + std::to_string(e.z) +
               ", generation " + std::to_string(u.world.generationCounter) + ">";
      })
      .def(py::pickle(
          [](const UniverseObject& u) {
            CheckIdle(u);
            CheckCells(u);
            return py::make_tuple(ImageBytes(u), u.world.generationCounter, u.world.wrapped, NeighboursOf(u.world));
          },
          [](const py::tuple& state) {
            if (state.size() != 4) throw py::value_error("not the state of a vexa3d.Universe");
            const std::string bytes = state[0].cast<std::string>();
            files::DecodedImage image;
            const files::FormatFault f = files::DecodeImage(
                {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, image);
            if (f != files::FormatFault::None) RaiseFileFault({files::Fault::BadFormat, 0, f});
            Owned u = FromImage(image);
            u->world.generationCounter = state[1].cast<std::int16_t>();
            u->world.wrapped = state[2].cast<bool>();
            SetNeighbours(*u, state[3].cast<std::string>());
            return u;
          }));
}

}  // namespace vexa_python
