#include "census_command.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "census/census.h"
#include "census/objects.h"
#include "census/record.h"
#include "census/tally.h"
#include "cli/outputs.h"
#include "cli/say.h"
#include "files/file_formats.h"
#include "files/file_input.h"
#include "files/file_output.h"
#include "files/stop_signals.h"
#include "notation/neighbours.h"
#include "notation/rule_maker.h"
#include "object_picture.h"
#include "progress.h"
#include "report.h"
#include "summary.h"

namespace censustool {

namespace {
using cli::Quoted;

constexpr const char* kProgram = "vexa3d-census";
void Say(const std::string& text) { cli::Say(kProgram, text); }
int Failure(const std::string& name, const files::FileResult& r) { return cli::Failure(kProgram, name, r); }

// The records and the report, opened and told apart from the inputs before the work starts: 0,
// or the exit code.
int OpenRecordsAndReport(const CensusOptions& o, const std::vector<files::FileIdentity>& inputs, files::Output& out,
                         files::Output& report) {
  std::vector<cli::NamedOutput> outputs;
  if (!o.out.empty()) outputs.push_back({o.out, out});
  if (!o.report.empty()) outputs.push_back({o.report, report});
  std::vector<files::FileIdentity> ids;
  return cli::OpenOutputs(kProgram, outputs, inputs, ids);
}

// A whole output, written and put in place; the exit code.
int WriteWhole(const std::string& name, files::Output& output, const void* bytes, std::size_t size) {
  files::FileResult r = output.Write(bytes, size);
  if (r.ok()) r = output.Commit();
  return r.ok() ? 0 : Failure(name, r);
}

int WriteImage(const std::string& name, const sim::Universe& universe) {
  files::Output out;
  std::vector<files::FileIdentity> ids;
  if (const int code = cli::OpenOutputs(kProgram, {{name, out}}, {}, ids); code != 0) return code;
  std::array<std::uint8_t, files::kMaxImageSize> bytes;
  const std::uint16_t size = files::EncodeImage(universe, bytes);
  return WriteWhole(name, out, bytes.data(), size);
}

// A RULES argument: the configuration file at that name where something stands there, else a
// rule text of the field's notations, made as the other programs make it. 0, or the exit code.
int LoadRules(const std::string& argument, const CensusOptions& o, census::CensusRules& rules,
              std::vector<files::FileIdentity>& inputs) {
  rules.label = argument;
  struct stat st{};
  if (argument == "-" || ::lstat(argument.c_str(), &st) == 0) {
    files::Input in;
    files::FileResult r = in.Open(argument);
    if (r.ok()) r = files::ReadConfiguration(in, rules.table);
    if (!r.ok()) return Failure(argument, r);
    inputs.push_back(in.Identity());
    return 0;
  }
  // The rule's own neighbourhood where its notation names one, unless --neighbours gives one.
  std::vector<sim::NeighbourhoodEntry> cycle;
  if (o.neighboursGiven) cycle = o.neighbours;
  std::string why;
  if (!notation::MakeRunRule(argument, cycle, rules.table, why)) {
    Say(argument + ": DATEI NICHT GEFUNDEN (there is no such file, and as a rule: " + why + ")");
    return 1;
  }
  rules.neighbourhoods = cycle;
  return 0;
}

std::string SoupsText(const census::SoupSettings& s) {
  return "seed " + Quoted(s.seed) + ", box " + std::to_string(s.box) + ", density " + s.densityText + ", states " +
         census::StatesText(s.states);
}

bool ToStandardOutput(const std::string& name) { return name == "-"; }

// The report and the summary of a complete census or join; the exit code.
int Finish(const census::CensusTally& tally, const ReportHeading& heading, const CensusOptions& o, files::Output& report) {
  if (report.IsOpen()) {
    const std::string html = ReportHtml(tally, heading, ObjectPictures(PicturedCodes(tally)));
    if (const int code = WriteWhole(o.report, report, html.data(), html.size()); code != 0) return code;
  }
  const std::string summary = SummaryText(tally);
  std::fputs(summary.c_str(), ToStandardOutput(o.out) || ToStandardOutput(o.report) ? stderr : stdout);
  return 0;
}

}  // namespace

int RunCensusCommand(const CensusOptions& o) {
  census::CensusPlan plan;
  std::vector<files::FileIdentity> inputs;
  for (const std::string& argument : o.rules) {
    census::CensusRules rules;
    if (const int code = LoadRules(argument, o, rules, inputs); code != 0) return code;
    plan.rules.push_back(std::move(rules));
  }
  plan.setup.soups = o.soup;
  plan.setup.generations = o.generations;
  plan.setup.wrapped = o.wrap;
  sim::SetNeighbourhoodCycle(o.neighbours, plan.setup.neighbourhoods, plan.setup.cycleLength);
  plan.soups = o.soups;
  plan.shard = o.shard;
  plan.threads = o.threads;

  files::Output out, report;
  if (const int code = OpenRecordsAndReport(o, inputs, out, report); code != 0) return code;

  const std::uint64_t total = census::ShardSoups(plan.soups, plan.shard) * plan.rules.size();
  census::CensusTally tally;
  Progress progress(total);
  std::uint64_t done = 0;
  int failure = 0;
  const bool complete = census::RunCensus(plan, [&](const census::Record& record) {
    if (out.IsOpen())
      if (const files::FileResult r = out.Write(census::RecordLine(record) + "\n"); !r.ok()) {
        failure = Failure(o.out, r);
        return false;
      }
    tally.Add(record);
    progress.Done(++done);
    return !files::StopRequested();
  });
  progress.Stop();
  // The records of the soups done are kept, each line whole; the report only of a whole census.
  if (out.IsOpen())
    if (const files::FileResult r = out.Commit(); !r.ok() && failure == 0) failure = Failure(o.out, r);
  if (failure != 0) return failure;
  if (!complete) {
    const int signal = files::StopSignal();
    Say("stopped by " + std::string(cli::SignalName(signal)) + " after " + std::to_string(done) + " of " +
        std::to_string(total) + " soups");
    return files::StopExitCode(signal);
  }

  ReportHeading heading;
  heading.soups = o.soup;
  heading.census = std::to_string(plan.soups) + " soups of " + SoupsText(o.soup) + "; at most " +
                   std::to_string(o.generations) + " generations each, " + (o.wrap ? "wrapped" : "unbounded") +
                   ", neighbours " + notation::CycleText(o.neighbours);
  if (plan.shard.parts > 1)
    heading.census += "; shard " + std::to_string(plan.shard.part) + " of " + std::to_string(plan.shard.parts);
  return Finish(tally, heading, o, report);
}

int WriteSoup(const CensusOptions& o) {
  static sim::Universe universe;
  census::MakeSoup(o.soup, o.soupIndex, universe);
  return WriteImage(o.out, universe);
}

int WriteObject(const CensusOptions& o) {
  census::Pattern object;
  std::string why;
  if (!census::DecodeObject(o.objectCode, object, why)) {
    std::fprintf(stderr, "vexa3d-census: %s (see vexa3d-census --help)\n", why.c_str());
    return 2;
  }
  static sim::Universe universe;
  census::PutPattern(object, {census::CentredCorner(object.size[0]), census::CentredCorner(object.size[1]),
                              census::CentredCorner(object.size[2])},
                     universe);
  return WriteImage(o.out, universe);
}

int JoinRecords(const CensusOptions& o) {
  struct Joined {
    std::size_t rules;   // in the order the configurations first came
    census::Record record;
    std::size_t file;
  };
  std::vector<Joined> joined;
  std::vector<std::string> rulesOrder;
  std::vector<files::FileIdentity> inputs;
  for (std::size_t f = 0; f < o.joined.size(); ++f) {
    const std::string& name = o.joined[f];
    files::Input in;
    files::FileResult r = in.Open(name);
    if (!r.ok()) return Failure(name, r);
    inputs.push_back(in.Identity());
    std::string pending;
    std::uint64_t lineNumber = 0;
    auto take = [&](const std::string& line) {
      ++lineNumber;
      if (line.empty()) return true;
      census::Record record;
      std::string why;
      if (!census::ParseRecord(line, record, why)) {
        Say(name + ": FALSCHES DATEIFORMAT (line " + std::to_string(lineNumber) + ": " + why + ")");
        return false;
      }
      auto at = std::find(rulesOrder.begin(), rulesOrder.end(), record.rules);
      if (at == rulesOrder.end()) at = rulesOrder.insert(rulesOrder.end(), record.rules);
      joined.push_back({static_cast<std::size_t>(at - rulesOrder.begin()), std::move(record), f});
      return true;
    };
    std::vector<std::uint8_t> block(files::kOutputBlock);
    for (std::size_t got = 0;;) {
      r = in.Read(block.data(), block.size(), got);
      if (!r.ok()) return Failure(name, r);
      if (got == 0) break;
      for (std::size_t i = 0; i < got; ++i) {
        if (block[i] != '\n') {
          pending += static_cast<char>(block[i]);
          continue;
        }
        if (!take(pending)) return 1;
        pending.clear();
      }
    }
    if (!take(pending)) return 1;
  }

  files::Output out, report;
  if (const int code = OpenRecordsAndReport(o, inputs, out, report); code != 0) return code;

  std::stable_sort(joined.begin(), joined.end(), [](const Joined& a, const Joined& b) {
    return a.rules != b.rules ? a.rules < b.rules : a.record.result.soup < b.record.result.soup;
  });
  for (std::size_t i = 1; i < joined.size(); ++i) {
    const Joined& a = joined[i - 1];
    const Joined& b = joined[i];
    if (a.rules == b.rules && a.record.result.soup == b.record.result.soup) {
      Say(o.joined[b.file] + ": soup " + std::to_string(b.record.result.soup) + " of " + Quoted(b.record.rules) +
          " is in " + (a.file == b.file ? "it twice" : o.joined[a.file] + " too"));
      return 1;
    }
  }
  census::CensusTally tally;
  for (const Joined& j : joined) {
    tally.Add(j.record);
    if (!out.IsOpen()) continue;
    if (const files::FileResult r = out.Write(census::RecordLine(j.record) + "\n"); !r.ok()) return Failure(o.out, r);
  }
  if (out.IsOpen())
    if (const files::FileResult r = out.Commit(); !r.ok()) return Failure(o.out, r);

  ReportHeading heading;
  heading.soups = o.soup;
  heading.census = "The records of " + std::to_string(joined.size()) + " soup runs joined from";
  for (std::size_t f = 0; f < o.joined.size(); ++f) heading.census += (f ? ", " : " ") + o.joined[f];
  heading.census += "; the soups of " + SoupsText(o.soup);
  return Finish(tally, heading, o, report);
}

}  // namespace censustool
