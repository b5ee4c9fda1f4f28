#!/usr/bin/env bash
# Installs every Debian 12 package needed to build, test and run Vexa 3D. Works as root (CI) and
# through sudo otherwise; does nothing when everything is there already.
set -euo pipefail

packages=(
  build-essential cmake pkg-config   # compilers and the build
  libsdl2-dev libx11-dev             # the window (and the window tests' screenshots)
  libsdl2-gfx-dev                    # only its 8x8 font table
  libpng-dev                         # screenshots
  libgtest-dev libbenchmark-dev      # tests and benchmarks
  xvfb xdotool                       # the tests that drive the real window
  clang libclang-rt-14-dev           # the second compiler and its sanitizer and fuzzer runtimes
  dpkg-dev man-db                    # the Debian package (dpkg-shlibdeps) and the manual pages' check
  desktop-file-utils appstream lintian shared-mime-info xdg-utils libfile-mimeinfo-perl
                                     # the installed desktop files checked as a desktop reads them
  pybind11-dev python3-dev           # the Python module
  python3-numpy python3-pytest       # its arrays and its tests; numpy reads the batch runner's .npy
  python3-distributed python3-matplotlib python3-pil
                                     # the census on Dask (example and test), the README's plots, the pictures' test
  python3 parallel chromium          # the census's tests: soups made by Python, shards by GNU
                                     # parallel, the report in a real browser
  python3-scipy                      # the census benchmark's numpy census, held against the census
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#packages[@]} packages are installed"
  exit 0
fi

# sudo drops the environment, so the frontend setting goes on the command line.
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo "${as_root[@]}")
fi
echo "setup: installing ${missing[*]}"
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
