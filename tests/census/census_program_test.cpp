// vexa3d-census as a user runs it: its soups are those of a small independent implementation,
// its images of soups and objects load back as what the census saw, the same records come out
// for any number of workers and of shards joined (also by GNU parallel), its report stands on
// its own, its bar shows on a terminal only, and command lines and files it refuses leave
// nothing behind.
#include <fcntl.h>
#include <png.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "census/objects.h"
#include "census/pattern.h"
#include "census/record.h"
#include "census/soup.h"
#include "census/tally.h"
#include "files/file_decode.h"
#include "png_reader.h"
#include "run_support.h"

namespace {

namespace fs = std::filesystem;

using run_test::Bytes;
using run_test::Lines;
using run_test::Ran;

std::vector<census::Record> Records(const fs::path& path) {
  std::vector<census::Record> records;
  for (const std::string& line : Lines(path)) {
    census::Record r;
    std::string why;
    EXPECT_TRUE(census::ParseRecord(line, r, why)) << why << ": " << line;
    records.push_back(r);
  }
  return records;
}

// The pattern of an image the census wrote.
bool ImagePattern(const fs::path& path, census::Pattern& pattern) {
  const std::string bytes = Bytes(path);
  static files::DecodedImage image;
  if (files::DecodeImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), image) !=
      files::FormatFault::None)
    return false;
  static sim::Universe universe;
  universe.current = image.cells;
  universe.next = image.cells;
  universe.extents = image.extents;
  census::TakePattern(universe, pattern);
  return image.extents.x == 28 && image.extents.y == 28 && image.extents.z == 28;
}

class CensusProgram : public run_test::InItsFolder {
 protected:
  Ran Census(std::vector<std::string> args) {
    args.insert(args.begin(), VEXA3D_CENSUS);
    return run_test::RunIn(folder_, args);
  }
  Ran Run(std::vector<std::string> args) { return run_test::RunIn(folder_, args); }
};

TEST_F(CensusProgram, SoupsAreThoseOfAnIndependentImplementation) {
  struct Case {
    const char* seed;
    const char* index;
    const char* box;
    const char* density;
    const char* states;
  } cases[] = {
      {"vexa", "0", "10", "0.3", "1"},          {"vexa", "517", "10", "0.3", "1"},
      {"Prüfung ü/ß", "12", "28", "0.5", "123"}, {"x", "123456789012", "1", "1", "2"},
      {"two words", "3", "7", "0.001953125", "31"},   // half a step: rounded up to 1
      {"", "5", "20", "0.75", "23"},           {"vexa", "9", "9", "0", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.seed) + " " + c.index);
    const Ran ours = Census({"--soup", c.seed, c.index, "--box", c.box, "--density", c.density, "--states", c.states,
                             "--out", "OURS.BLD"});
    ASSERT_EQ(ours.code, 0) << ours.errors;
    const Ran theirs = Run({VEXA_CENSUS_PYTHON3, VEXA_SOUP_REFERENCE, c.seed, c.index, c.box, c.density, c.states, "THEIRS.BLD"});
    ASSERT_EQ(theirs.code, 0) << theirs.errors;
    const std::string bytes = Bytes(folder_ / "OURS.BLD");
    EXPECT_EQ(bytes.size(), 4u + 28 * 28 * 28);
    EXPECT_TRUE(bytes == Bytes(folder_ / "THEIRS.BLD"));
  }
}

// The census a user might write with numpy and scipy (bench/census/numpy_census.py): the same
// soups, outcomes, populations and object codes, line for line.
TEST_F(CensusProgram, SameCensusAsOneWrittenWithNumpy) {
  if (Run({VEXA_CENSUS_PYTHON3, "-c", "import numpy, scipy"}).code != 0) GTEST_SKIP() << "numpy or scipy is not installed";
  fs::copy_file(VEXA_START_RULES, folder_ / "START.KFG");
  struct Case {
    const char *rules, *numpyRules, *soups;
  } cases[] = {{"START.KFG", "startup", "30"}, {"4555", "S4,5/B5", "100"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rules);
    const Ran numpy = Run({VEXA_CENSUS_PYTHON3, VEXA_NUMPY_CENSUS, c.numpyRules, "--soups", c.soups});
    ASSERT_EQ(numpy.code, 0) << numpy.errors;
    ASSERT_EQ(Census({c.rules, "--soups", c.soups, "--out", "c.jsonl"}).code, 0);
    std::string expected = numpy.out;
    const std::string from = std::string("\"rules\":\"") + c.numpyRules + "\"", to = std::string("\"rules\":\"") + c.rules + "\"";
    for (std::size_t at = expected.find(from); at != std::string::npos; at = expected.find(from, at + to.size()))
      expected.replace(at, from.size(), to);
    EXPECT_TRUE(Bytes(folder_ / "c.jsonl") == expected);
  }
}

// A rule configuration file and the same rule as a text give the same census; the records name
// the rules as they were given, and the summary counts what the records hold.
TEST_F(CensusProgram, ConfigurationsAndRuleTexts) {
  ASSERT_EQ(Run({VEXA3D_RUN, "--make-rules", "S4,5/B5", "LIFE.KFG"}).code, 0);
  const Ran file = Census({"LIFE.KFG", "--soups", "120", "--out", "file.jsonl"});
  ASSERT_EQ(file.code, 0) << file.errors;
  const Ran text = Census({"4555", "--soups", "120", "--out", "text.jsonl"});
  ASSERT_EQ(text.code, 0) << text.errors;
  std::vector<census::Record> fromFile = Records(folder_ / "file.jsonl"), fromText = Records(folder_ / "text.jsonl");
  ASSERT_EQ(fromFile.size(), 120u);
  ASSERT_EQ(fromText.size(), 120u);
  census::OutcomeCounts counts{};
  for (std::size_t i = 0; i < 120; ++i) {
    EXPECT_EQ(fromFile[i].rules, "LIFE.KFG");
    EXPECT_EQ(fromText[i].rules, "4555");
    EXPECT_EQ(fromFile[i].result, fromText[i].result);
    ++counts[static_cast<std::size_t>(fromText[i].result.outcome)];
  }
  std::istringstream summary(text.out);
  std::string header, line;
  std::getline(summary, header);
  std::getline(summary, line);
  EXPECT_EQ(header.substr(0, 5), "rules");
  std::istringstream words(line);
  std::vector<std::string> fields(std::istream_iterator<std::string>(words), {});
  ASSERT_EQ(fields.size(), 7u) << line;
  EXPECT_EQ(fields[1], "120");
  for (int o = 0; o < census::kOutcomes; ++o) EXPECT_EQ(fields[2 + o], std::to_string(counts[o])) << o;
}

TEST_F(CensusProgram, SameLinesForAnyWorkersAndShardsJoined) {
  const std::vector<std::string> census = {"4555", "5766", "--soups", "300", "--box", "8"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = census;
    args.insert(args.end(), more.begin(), more.end());
    return Census(args);
  };
  ASSERT_EQ(with({"--threads", "1", "--out", "one.jsonl"}).code, 0);
  ASSERT_EQ(with({"--threads", "8", "--out", "eight.jsonl"}).code, 0);
  for (int k = 1; k <= 4; ++k) {
    const std::string shard = std::to_string(k) + "/4", name = std::string("s").append(std::to_string(k)) + ".jsonl";
    ASSERT_EQ(with({"--threads", "2", "--shard", shard, "--out", name}).code, 0);
    for (const census::Record& r : Records(folder_ / name))
      EXPECT_EQ(r.result.soup % 4, static_cast<std::uint64_t>(k - 1));
  }
  const Ran joined = Census({"--join", "s3.jsonl", "s1.jsonl", "s4.jsonl", "s2.jsonl", "--out", "joined.jsonl"});
  ASSERT_EQ(joined.code, 0) << joined.errors;
  const std::string one = Bytes(folder_ / "one.jsonl");
  EXPECT_EQ(Lines(folder_ / "one.jsonl").size(), 600u);
  EXPECT_TRUE(one == Bytes(folder_ / "eight.jsonl"));
  EXPECT_TRUE(one == Bytes(folder_ / "joined.jsonl"));
}

TEST_F(CensusProgram, ShardsByGnuParallel) {
  if (std::string(VEXA_PARALLEL).empty()) GTEST_SKIP() << "GNU parallel is not installed";
  ASSERT_EQ(Census({"5766", "--soups", "200", "--box", "8", "--out", "whole.jsonl"}).code, 0);
  const Ran parallel = Run({VEXA_PARALLEL, "--will-cite", VEXA3D_CENSUS, "5766", "--soups", "200", "--box", "8",
                            "--threads", "1", "--shard", "{}/8", "--out", "part{}.jsonl", ":::", "1", "2", "3", "4",
                            "5", "6", "7", "8"});
  ASSERT_EQ(parallel.code, 0) << parallel.errors;
  std::vector<std::string> join = {"--join"};
  for (int k = 1; k <= 8; ++k) join.push_back("part" + std::to_string(k) + ".jsonl");
  join.insert(join.end(), {"--out", "joined.jsonl"});
  ASSERT_EQ(Census(join).code, 0);
  EXPECT_TRUE(Bytes(folder_ / "whole.jsonl") == Bytes(folder_ / "joined.jsonl"));
}

// Every object the census counted, written by --object, is the object of that code in the middle
// of the universe.
TEST_F(CensusProgram, ObjectsWrittenBackByTheirCodes) {
  ASSERT_EQ(Census({"4555", "5766", "--soups", "400", "--out", "c.jsonl"}).code, 0);
  std::set<std::string> codes;
  for (const census::Record& r : Records(folder_ / "c.jsonl"))
    if (r.result.objects) codes.insert(r.result.objects->begin(), r.result.objects->end());
  ASSERT_GE(codes.size(), 10u);
  for (const std::string& code : codes) {
    SCOPED_TRACE(code);
    ASSERT_EQ(Census({"--object", code, "--out", "OBJECT.BLD"}).code, 0);
    census::Pattern p;
    ASSERT_TRUE(ImagePattern(folder_ / "OBJECT.BLD", p));
    for (int a = 0; a < 3; ++a) EXPECT_EQ(p.low[a], census::CentredCorner(p.size[a]));
    static sim::Universe universe;
    census::PutPattern(p, p.low, universe);
    census::ObjectFinder finder;
    const auto& objects = finder.Find(universe, p, false);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(census::ObjectCode(objects[0]), code);
  }
}

// The soup of a ship and of an oscillator, written by --soup and run by the batch runner with
// the program's own step: at t0 the population the record gives, and after the period the same
// pattern, moved by the shift.
TEST_F(CensusProgram, SoupsWrittenBackRunAsTheCensusSaw) {
  ASSERT_EQ(Census({"5766", "4555", "--soups", "1100", "--out", "c.jsonl"}).code, 0);
  std::map<std::string, census::Record> seen;   // the first of each outcome and rule
  for (const census::Record& r : Records(folder_ / "c.jsonl")) {
    const std::string key = r.rules + " " + census::OutcomeName(r.result.outcome);
    if (!seen.count(key)) seen[key] = r;
  }
  for (const char* key : {"5766 ship", "4555 oscillator", "5766 still", "4555 died"}) {
    SCOPED_TRACE(key);
    ASSERT_EQ(seen.count(key), 1u);
    const census::SoupResult& r = seen[key].result;
    const std::string rules = seen[key].rules;
    ASSERT_EQ(Run({VEXA3D_RUN, "--make-rules", rules, "R.KFG"}).code, 0);
    ASSERT_EQ(Census({"--soup", "vexa", std::to_string(r.soup), "--out", "SOUP.BLD"}).code, 0);
    const int t0 = *r.t0, t1 = *r.t0 + r.period.value_or(1);
    ASSERT_EQ(Run({VEXA3D_RUN, "SOUP.BLD", "--rules", "R.KFG", "--generations", std::to_string(t0), "--out", "T0.BLD"}).code, 0);
    ASSERT_EQ(Run({VEXA3D_RUN, "SOUP.BLD", "--rules", "R.KFG", "--generations", std::to_string(t1), "--out", "T1.BLD"}).code, 0);
    census::Pattern then, now;
    ASSERT_TRUE(ImagePattern(folder_ / "T0.BLD", then));
    ASSERT_TRUE(ImagePattern(folder_ / "T1.BLD", now));
    EXPECT_EQ(then.population, r.population);
    EXPECT_TRUE(census::SameShape(then, now));
    const std::array<int, 3> shift = r.shift.value_or(std::array<int, 3>{0, 0, 0});
    for (int a = 0; a < 3; ++a) EXPECT_EQ(now.low[a] - then.low[a], shift[a]);
  }
}

TEST_F(CensusProgram, CommandLinesRefused) {
  const std::vector<std::vector<std::string>> lines = {
      {},
      {"4555"},
      {"--soups", "10"},
      {"4555", "--soups", "0"},
      {"4555", "--soups", "ten"},
      {"4555", "--soups", "10", "--box", "29"},
      {"4555", "--soups", "10", "--box", "0"},
      {"4555", "--soups", "10", "--density", "1.5"},
      {"4555", "--soups", "10", "--states", "4"},
      {"4555", "--soups", "10", "--states", "11"},
      {"4555", "--soups", "10", "--generations", "32768"},
      {"4555", "--soups", "10", "--threads", "0"},
      {"4555", "--soups", "10", "--shard", "0/4"},
      {"4555", "--soups", "10", "--shard", "5/4"},
      {"4555", "--soups", "10", "--shard", "4"},
      {"4555", "--soups", "10", "--neighbours", "FX"},
      {"4555", "--soups", "10", "--frobnicate"},
      {"4555", "--soups", "10", "--out"},
      {"--soup", "vexa"},
      {"--soup", "vexa", "5"},
      {"--soup", "vexa", "-5", "--out", "S.BLD"},
      {"--soup", "vexa", "5", "--out", "S.BLD", "--generations", "5"},
      {"--soup", "vexa", "5", "--out", "S.BLD", "--wrap"},
      {"--soup", "vexa", "5", "4555", "--out", "S.BLD"},
      {"--object", "1-1x1x1-1"},
      {"--object", "1-1x1x1-4", "--out", "O.BLD"},
      {"--object", "8-2x2x2-1111111", "--out", "O.BLD"},
      {"--join", "--out", "J.jsonl"},
      {"--join", "A.jsonl"},
      {"--join", "A.jsonl", "--out", "J.jsonl", "--threads", "3"},
      {"--join", "A.jsonl", "--soup", "vexa", "5", "--out", "J.jsonl"},
  };
  for (const std::vector<std::string>& line : lines) {
    std::string shown;
    for (const std::string& w : line) shown += w + " ";
    SCOPED_TRACE(shown);
    const Ran ran = Census(line);
    EXPECT_EQ(ran.code, 2) << ran.errors;
    EXPECT_EQ(ran.errors.rfind("vexa3d-census: ", 0), 0u) << ran.errors;
    EXPECT_EQ(ran.out, "");
    EXPECT_TRUE(Contents().empty());
  }
}

TEST_F(CensusProgram, FilesRefusedLeaveNothingBehind) {
  fs::create_directory(folder_ / "FOLDER.KFG");
  std::ofstream(folder_ / "SHORT.KFG") << std::string(100, '\1');
  ASSERT_EQ(Run({VEXA3D_RUN, "--make-rules", "4555", "LIFE.KFG"}).code, 0);
  const std::string good = R"({"rules":"x","soup":0,"outcome":"died","t0":2,"period":null,"shift":null,"population":[0,0,0],"objects":null})";
  std::ofstream(folder_ / "A.jsonl") << good << "\n" << "{\"rules\":\"x\"}\n";
  std::ofstream(folder_ / "B.jsonl") << good << "\n";
  const std::vector<std::string> before = Contents();
  struct Case {
    std::vector<std::string> line;
    const char* says;
  } cases[] = {
      {{"NOPE.KFG", "--soups", "10", "--out", "c.jsonl"}, "NOPE.KFG: DATEI NICHT GEFUNDEN"},
      {{"FOLDER.KFG", "--soups", "10", "--out", "c.jsonl"}, "FOLDER.KFG: DATEI NICHT GEFUNDEN"},
      {{"SHORT.KFG", "--soups", "10", "--out", "c.jsonl"}, "SHORT.KFG: FALSCHES DATEIFORMAT"},
      {{"LIFE.KFG", "--soups", "1000000000", "--out", "no/such/folder/c.jsonl"},
       "no/such/folder/c.jsonl: DATEI KANN NICHT ERSTELLT WERDEN"},
      {{"LIFE.KFG", "--soups", "10", "--out", "LIFE.KFG"}, "LIFE.KFG: DATEI KANN NICHT ERSTELLT WERDEN"},
      {{"LIFE.KFG", "--soups", "10", "--out", "c.jsonl", "--report", "c.jsonl"}, "c.jsonl: DATEI KANN NICHT ERSTELLT WERDEN"},
      {{"--join", "B.jsonl", "A.jsonl", "--out", "j.jsonl"}, "A.jsonl: FALSCHES DATEIFORMAT (line 2: "},
      {{"--join", "B.jsonl", "B.jsonl", "--out", "j.jsonl"}, "B.jsonl: soup 0 of 'x' is in B.jsonl too"},
      {{"--join", "B.jsonl", "--out", "B.jsonl"}, "B.jsonl: DATEI KANN NICHT ERSTELLT WERDEN"},
      {{"--join", "NONE.jsonl", "--out", "j.jsonl"}, "NONE.jsonl: DATEI NICHT GEFUNDEN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const Ran ran = Census(c.line);
    EXPECT_EQ(ran.code, 1);
    EXPECT_NE(ran.errors.find(std::string("vexa3d-census: ") + c.says), std::string::npos) << ran.errors;
    EXPECT_EQ(Contents(), before);
  }
}

// The census with its standard error on a pseudo-terminal (its output to a file): what the
// terminal shows, its line ends as written (the terminal's \r\n made \n). Where `stopAfterBar`,
// SIGINT stops it once the bar has been drawn.
struct OnTerminal {
  int code = -1;
  std::string shown;
};
OnTerminal OnATerminal(const fs::path& folder, const std::vector<std::string>& args, bool stopAfterBar) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int terminal = -1, side = -1;
  OnTerminal seen;
  if (::openpty(&terminal, &side, nullptr, nullptr, nullptr) != 0) return seen;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    const int out = ::open("summary.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), none = ::open("/dev/null", O_RDONLY);
    ::dup2(none, 0);
    ::dup2(out, 1);
    ::dup2(side, 2);
    ::close(terminal);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(side);
  bool stopped = false;
  std::string raw;
  char buffer[4096];
  // Linux ends the reads with EIO once the census has closed its side.
  for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;) {
    raw.append(buffer, static_cast<std::size_t>(n));
    if (stopAfterBar && !stopped && raw.find(" soups") != std::string::npos) {
      ::kill(pid, SIGINT);
      stopped = true;
    }
  }
  ::close(terminal);
  int status = 0;
  ::waitpid(pid, &status, 0);
  seen.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  for (std::size_t i = 0; i < raw.size(); ++i)
    if (raw[i] != '\r' || i + 1 == raw.size() || raw[i + 1] != '\n') seen.shown += raw[i];
  return seen;
}

// One drawing of the bar: "[####.....] 1200/3000 soups, 9876 soups/s, 0:00:01 left", the line
// cleared after it.
struct Bar {
  int filled = -1;
  unsigned long long done = 0, total = 0;
  bool rate = false;   // soups a second and the time left
  int hours = -1, minutes = -1, seconds = -1;
};
bool ReadBar(const std::string& drawn, Bar& bar) {
  const std::string clear = "\x1b[K";
  if (drawn.size() < clear.size() || drawn.compare(drawn.size() - clear.size(), clear.size(), clear) != 0) return false;
  const std::string text = drawn.substr(0, drawn.size() - clear.size());
  char cells[31] = {};
  double rate = 0;
  int length = 0;
  const int read = std::sscanf(text.c_str(), "[%30[#.]] %llu/%llu soups%n, %lf soups/s, %d:%d:%d left%n", cells,
                               &bar.done, &bar.total, &length, &rate, &bar.hours, &bar.minutes, &bar.seconds, &length);
  if (read < 3 || std::strlen(cells) != 30 || length != static_cast<int>(text.size())) return false;
  bar.filled = static_cast<int>(std::count(cells, cells + 30, '#'));
  bar.rate = read == 7 && rate > 0;
  return std::string(cells).find(".#") == std::string::npos;
}

// On a terminal the census shows a bar of the soups done, the soups a second and the time left,
// drawn over itself and ended with its line when the census ends, or is stopped, before anything
// else is said; the summary goes to standard output. Where standard error is no terminal, no bar.
TEST_F(CensusProgram, ProgressBarOnATerminalOnly) {
  const OnTerminal whole = OnATerminal(folder_, {VEXA3D_CENSUS, "4555", "--soups", "3000", "--threads", "2"}, false);
  ASSERT_EQ(whole.code, 0) << whole.shown;
  ASSERT_GE(whole.shown.size(), 4u);
  EXPECT_EQ(whole.shown.find('\n'), whole.shown.size() - 1) << whole.shown;
  ASSERT_EQ(whole.shown[0], '\r') << whole.shown;
  std::vector<Bar> bars;
  for (std::size_t from = 1, to; from < whole.shown.size(); from = to + 1) {
    to = std::min(whole.shown.find('\r', from), whole.shown.size() - 1);
    Bar bar;
    ASSERT_TRUE(ReadBar(whole.shown.substr(from, to - from), bar)) << whole.shown.substr(from, to - from);
    EXPECT_EQ(bar.total, 3000u);
    EXPECT_EQ(bar.filled, static_cast<int>(bar.done * 30 / 3000));
    EXPECT_TRUE(bar.rate) << bar.done;
    if (!bars.empty()) {
      EXPECT_GT(bar.done, bars.back().done);
    }
    bars.push_back(bar);
  }
  ASSERT_FALSE(bars.empty());
  EXPECT_EQ(bars.back().done, 3000u);
  EXPECT_EQ(bars.back().filled, 30);
  EXPECT_EQ(bars.back().hours + bars.back().minutes + bars.back().seconds, 0);
  const std::string summary = Bytes(folder_ / "summary.txt");
  EXPECT_NE(summary.find("4555"), std::string::npos) << summary;
  EXPECT_EQ(summary.find("soups/s"), std::string::npos) << summary;

  const OnTerminal stopped = OnATerminal(folder_, {VEXA3D_CENSUS, "4555", "--soups", "1000000000", "--threads", "2"}, true);
  EXPECT_EQ(stopped.code, 130) << stopped.shown;
  const std::size_t said = stopped.shown.find("\x1b[K\nvexa3d-census: stopped by SIGINT after ");
  ASSERT_NE(said, std::string::npos) << stopped.shown;
  EXPECT_EQ(stopped.shown.find('\n'), said + 3) << stopped.shown;
  EXPECT_EQ(stopped.shown.back(), '\n') << stopped.shown;

  // Standard error a pipe, then a file.
  const Ran piped = Census({"4555", "--soups", "300"});
  EXPECT_EQ(piped.code, 0);
  EXPECT_EQ(piped.errors, "");
  const Ran filed = Run({"/bin/sh", "-c", std::string(VEXA3D_CENSUS) + " 4555 --soups 300 2>errors.txt"});
  EXPECT_EQ(filed.code, 0);
  EXPECT_EQ(Bytes(folder_ / "errors.txt"), "");
}

// Ctrl+C: the records of the soups done are kept, each line whole and in order; no report.
TEST_F(CensusProgram, StoppedOnTheWay) {
  run_test::Child census(folder_, {VEXA3D_CENSUS, "4555", "--soups", "1000000000", "--threads", "2", "--out", "c.jsonl",
                                   "--report", "r.html"});
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  ::kill(census.Pid(), SIGINT);
  const Ran ran = census.Wait();
  EXPECT_EQ(ran.code, 130) << ran.errors;
  EXPECT_NE(ran.errors.find("vexa3d-census: stopped by SIGINT after "), std::string::npos) << ran.errors;
  const std::vector<census::Record> records = Records(folder_ / "c.jsonl");
  for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].result.soup, i);
  EXPECT_NE(ran.errors.find("after " + std::to_string(records.size()) + " of 1000000000 soups"), std::string::npos)
      << ran.errors;
  EXPECT_FALSE(fs::exists(folder_ / "r.html"));
  EXPECT_EQ(Contents(), std::vector<std::string>{"c.jsonl"});
}

// The report holds what the records hold, with nothing from outside; a joined census's report is
// the census's own.
TEST_F(CensusProgram, ReportOnItsOwn) {
  const Ran ran = Census({"5766", "4555", "--soups", "1100", "--out", "c.jsonl", "--report", "r.html"});
  ASSERT_EQ(ran.code, 0) << ran.errors;
  const std::string html = Bytes(folder_ / "r.html");
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  for (const char* outside : {"<script", "http:", "https:", "url(", "<link", "<iframe", "<object", "@import"})
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  // Each picture is a PNG inlined.
  std::size_t pictures = 0;
  for (std::size_t at = html.find("<img "); at != std::string::npos; at = html.find("<img ", at + 1), ++pictures) {
    const std::string prefix = "<img src=\"data:image/png;base64,";
    ASSERT_EQ(html.compare(at, prefix.size(), prefix), 0);
    const std::size_t from = at + prefix.size(), to = html.find('"', from);
    const std::string digits = html.substr(from, to - from);
    std::vector<std::uint8_t> png;
    std::uint32_t bits = 0;
    int have = 0;
    for (char c : digits) {
      if (c == '=') break;
      const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
      bits = bits << 6 | static_cast<std::uint32_t>(std::strchr(alphabet, c) - alphabet);
      if ((have += 6) >= 8) png.push_back(static_cast<std::uint8_t>(bits >> (have -= 8)));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    EXPECT_GT(image.width, 20u);
    EXPECT_EQ(image.width, image.height);
    png_image_free(&image);
  }
  std::map<std::string, std::set<std::string>> kinds;
  std::vector<census::Record> ships;
  for (const census::Record& r : Records(folder_ / "c.jsonl")) {
    if (r.result.objects) kinds[r.rules].insert(r.result.objects->begin(), r.result.objects->end());
    if (r.result.outcome == census::Outcome::Ship) ships.push_back(r);
  }
  std::size_t expected = 0;
  for (const auto& [rules, codes] : kinds) expected += std::min<std::size_t>(codes.size(), 24);
  EXPECT_EQ(pictures, expected);
  // Every ship with the command that writes its soup; the command does.
  ASSERT_FALSE(ships.empty());
  for (const census::Record& s : ships) {
    const std::string command = "vexa3d-census --soup vexa " + std::to_string(s.result.soup) +
                                " --box 10 --density 0.3 --states 1 --out SOUP" + std::to_string(s.result.soup) + ".BLD";
    EXPECT_NE(html.find("<kbd>" + command + "</kbd>"), std::string::npos) << command;
  }
  const std::string command = "PATH=" + fs::path(VEXA3D_CENSUS).parent_path().string() +
                              ":$PATH vexa3d-census --soup vexa " + std::to_string(ships[0].result.soup) +
                              " --box 10 --density 0.3 --states 1 --out SOUP" + std::to_string(ships[0].result.soup) + ".BLD";
  ASSERT_EQ(Run({"/bin/sh", "-c", command}).code, 0);
  ASSERT_EQ(Census({"--soup", "vexa", std::to_string(ships[0].result.soup), "--out", "SAME.BLD"}).code, 0);
  EXPECT_TRUE(Bytes(folder_ / ("SOUP" + std::to_string(ships[0].result.soup) + ".BLD")) == Bytes(folder_ / "SAME.BLD"));

  ASSERT_EQ(Census({"--join", "c.jsonl", "--report", "j.html"}).code, 0);
  const std::string joined = Bytes(folder_ / "j.html");
  ASSERT_NE(joined.find("<section"), std::string::npos);
  EXPECT_EQ(joined.substr(joined.find("<section")), html.substr(html.find("<section")));
}

// The report in a real browser, Debian's chromium without a screen: the page loads with its
// charts, and its picture shows the outcome bars.
TEST_F(CensusProgram, ReportInABrowser) {
  if (std::string(VEXA_CHROMIUM).empty()) GTEST_SKIP() << "chromium is not installed";
  ASSERT_EQ(Census({"4555", "5766", "--soups", "300", "--report", "r.html"}).code, 0);
  const std::string page = "file://" + (folder_ / "r.html").string();
  const std::vector<std::string> browser = {"/usr/bin/env", "HOME=" + folder_.string(), VEXA_CHROMIUM, "--headless",
                                            "--no-sandbox", "--disable-gpu", "--hide-scrollbars"};
  std::vector<std::string> dump = browser;
  dump.insert(dump.end(), {"--dump-dom", page});
  const Ran dom = Run(dump);
  ASSERT_EQ(dom.code, 0) << dom.errors;
  EXPECT_NE(dom.out.find("<h1>Vexa 3D soup census</h1>"), std::string::npos);
  auto count = [&](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = dom.out.find(what); at != std::string::npos; at = dom.out.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("<svg class=\"chart outcomes\""), 2u);
  EXPECT_EQ(count("<svg class=\"chart histogram\""), 4u);

  std::vector<std::string> shot = browser;
  shot.insert(shot.end(), {"--window-size=1200,1000", "--screenshot=" + (folder_ / "shot.png").string(), page});
  const Ran shown = Run(shot);
  ASSERT_EQ(shown.code, 0) << shown.errors;
  test_png::Image image;
  ASSERT_TRUE(test_png::Read((folder_ / "shot.png").string(), image));
  EXPECT_EQ(image.width, 1200);
  std::map<std::uint32_t, std::size_t> colours;
  for (std::uint32_t p : image.pixels) ++colours[p];
  EXPECT_GT(colours.size(), 50u) << "the picture is blank";
  EXPECT_GT(colours[0x8a8a8a], 500u) << "no bar of the soups that died";
  EXPECT_GT(colours[0x2f5fd0], 500u) << "no bar of the still lifes";
}

}  // namespace
