// Copies fixture.bin from its current directory to copy.bin, shows the first byte as the colour
// of pixel (0, 0), and waits for Esc.
#include <fstream>
#include <iterator>
#include <string>

#include "platform/graph.h"
#include "platform/keyboard.h"
#include "script/script.h"

namespace {

void Probe() {
  std::ifstream in("fixture.bin", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream("copy.bin", std::ios::binary) << bytes;
  std::int16_t driver = platform::VGA, mode = platform::VGAHi;
  platform::InitGraph(driver, mode, ""_cp);
  if (!bytes.empty()) platform::PutPixelAbs(0, 0, static_cast<std::uint8_t>(bytes[0]) & 15);
  while (platform::ReadKey() != 27) {
  }
  platform::CloseGraph();
}

}  // namespace

int main(int argc, char** argv) { return script::RunnerMain(argc, argv, Probe); }
