#!/usr/bin/env bash
# Builds the Debian package: installs what is missing, builds Release into
# build-deb/ with Debian's hardening flags, runs cpack and has lintian check
# the package (an error fails the script).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --deb

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DQIRA_BUILD_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
cmake --build build-deb -j "$(nproc)"
rm -f build-deb/qira-dmcode_*.deb
(cd build-deb && cpack -G DEB)

deb=$(ls build-deb/qira-dmcode_*.deb)
echo "Checking $deb with lintian"
lintian --fail-on error "$deb"
echo "Built $deb; install it with: sudo apt install ./$deb"
